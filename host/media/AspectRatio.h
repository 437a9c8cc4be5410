// SPDX-License-Identifier: MIT
#pragma once

namespace vantrel::hosting::media {

/// A ratio of two positive integers: the shape of one pixel, width over height.
struct AspectRatio {
    int num;
    int den;
};

}  // namespace vantrel::hosting::media
