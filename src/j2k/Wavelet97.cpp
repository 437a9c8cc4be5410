#include "j2k/Wavelet97.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::j2k {

namespace {

// Lifting coefficients and scaling of ISO/IEC 15444-1 Annex F (F.4.8.2).
constexpr float kAlpha = -1.586134342059924f;
constexpr float kBeta = -0.052980118572961f;
constexpr float kGamma = 0.882911075530934f;
constexpr float kDelta = 0.443506852043971f;
constexpr double kScale = 1.230174104914001;

// Columns transformed together in the vertical pass: a strip of this many samples per row keeps a level's
// columns in cache while all four lifting steps run over them.
constexpr int kStripWidth = 64;

// One lifting step on a signal split into lows (low[0, lowCount)) and highs (high[0, highCount)), lowCount =
// highCount or highCount + 1. Each element is a row of width samples at a distance of pitch, so the same code
// lifts one row (width 1) or a strip of rows (width many, the inner loop over contiguous samples).
// Odd step: high[i] += c * (low[i] + low[i + 1]), where low[lowCount] mirrors to low[lowCount - 1].
void LiftHighs(float* high, const float* low, int highCount, int lowCount, std::ptrdiff_t pitch, int width, float c) {
    for (int i = 0; i < highCount; ++i) {
        float* __restrict h = high + i * pitch;
        const float* __restrict l0 = low + i * pitch;
        const float* __restrict l1 = low + std::min(i + 1, lowCount - 1) * pitch;
        for (int x = 0; x < width; ++x) {
            h[x] += c * (l0[x] + l1[x]);
        }
    }
}

// Even step: low[i] += c * (high[i - 1] + high[i]), where high[-1] mirrors to high[0] and high[highCount] to
// high[highCount - 1].
void LiftLows(float* low, const float* high, int lowCount, int highCount, std::ptrdiff_t pitch, int width, float c) {
    for (int i = 0; i < lowCount; ++i) {
        float* __restrict l = low + i * pitch;
        const float* __restrict h0 = high + std::max(i - 1, 0) * pitch;
        const float* __restrict h1 = high + std::min(i, highCount - 1) * pitch;
        for (int x = 0; x < width; ++x) {
            l[x] += c * (h0[x] + h1[x]);
        }
    }
}

void Scale(float* values, int count, std::ptrdiff_t pitch, int width, float factor) {
    for (int i = 0; i < count; ++i) {
        float* __restrict v = values + i * pitch;
        for (int x = 0; x < width; ++x) {
            v[x] *= factor;
        }
    }
}

void Analyse(float* low, float* high, int lowCount, int highCount, std::ptrdiff_t pitch, int width) {
    LiftHighs(high, low, highCount, lowCount, pitch, width, kAlpha);
    LiftLows(low, high, lowCount, highCount, pitch, width, kBeta);
    LiftHighs(high, low, highCount, lowCount, pitch, width, kGamma);
    LiftLows(low, high, lowCount, highCount, pitch, width, kDelta);
    Scale(low, lowCount, pitch, width, static_cast<float>(1.0 / kScale));
    Scale(high, highCount, pitch, width, static_cast<float>(kScale));
}

// The same steps on one row, whose lows and highs lie contiguous: the inner loops run over the samples, free of
// the boundary cases, so that they vectorise.
void LiftHighsRow(float* __restrict high, const float* __restrict low, int highCount, int lowCount, float c) {
    const int inner = lowCount > highCount ? highCount : highCount - 1;
    for (int i = 0; i < inner; ++i) {
        high[i] += c * (low[i] + low[i + 1]);
    }
    if (inner < highCount) {
        high[inner] += c * (2.0f * low[inner]);
    }
}

void LiftLowsRow(float* __restrict low, const float* __restrict high, int lowCount, int highCount, float c) {
    low[0] += c * (2.0f * high[0]);
    const int inner = std::min(lowCount, highCount);
    for (int i = 1; i < inner; ++i) {
        low[i] += c * (high[i - 1] + high[i]);
    }
    if (lowCount > highCount) {
        low[lowCount - 1] += c * (2.0f * high[highCount - 1]);
    }
}

void AnalyseRow(float* __restrict low, float* __restrict high, int lowCount, int highCount) {
    LiftHighsRow(high, low, highCount, lowCount, kAlpha);
    LiftLowsRow(low, high, lowCount, highCount, kBeta);
    LiftHighsRow(high, low, highCount, lowCount, kGamma);
    LiftLowsRow(low, high, lowCount, highCount, kDelta);
    const float lowScale = static_cast<float>(1.0 / kScale);
    const float highScale = static_cast<float>(kScale);
    for (int i = 0; i < lowCount; ++i)
        low[i] *= lowScale;
    for (int i = 0; i < highCount; ++i)
        high[i] *= highScale;
}

// The inverse of Analyse on one signal, in double precision: used only to measure the synthesis gains.
void Synthesise(std::vector<double>& low, std::vector<double>& high, std::vector<double>& out) {
    const int lowCount = static_cast<int>(low.size());
    const int highCount = static_cast<int>(high.size());
    for (double& v : low)
        v *= kScale;
    for (double& v : high)
        v /= kScale;
    const auto lows = [&](double c) {
        for (int i = 0; i < lowCount; ++i) {
            low[i] -= c * (high[std::max(i - 1, 0)] + high[std::min(i, highCount - 1)]);
        }
    };
    const auto highs = [&](double c) {
        for (int i = 0; i < highCount; ++i) {
            high[i] -= c * (low[i] + low[std::min(i + 1, lowCount - 1)]);
        }
    };
    lows(static_cast<double>(kDelta));
    highs(static_cast<double>(kGamma));
    lows(static_cast<double>(kBeta));
    highs(static_cast<double>(kAlpha));
    out.assign(low.size() + high.size(), 0.0);
    for (int i = 0; i < lowCount; ++i)
        out[2 * i] = low[i];
    for (int i = 0; i < highCount; ++i)
        out[2 * i + 1] = high[i];
}

}  // namespace

void Wavelet97::Forward(float* plane, int width, int height, std::ptrdiff_t stride, int levels) {
    _row.resize(static_cast<std::size_t>(width));
    _strip.resize(static_cast<std::size_t>(height) * kStripWidth);
    int w = width;
    int h = height;
    for (int level = 0; level < levels; ++level) {
        if (w < 2 || h < 2) {
            throw std::invalid_argument("A wavelet level needs at least 2 x 2 samples");
        }
        const int lowWidth = (w + 1) / 2;
        const int lowHeight = (h + 1) / 2;
        // Rows: split into lows and highs in the scratch row, lift there, copy back.
        for (int y = 0; y < h; ++y) {
            float* row = plane + y * stride;
            float* low = _row.data();
            float* high = _row.data() + lowWidth;
            for (int x = 0; x < lowWidth; ++x)
                low[x] = row[2 * x];
            for (int x = 0; x < w - lowWidth; ++x)
                high[x] = row[2 * x + 1];
            AnalyseRow(low, high, lowWidth, w - lowWidth);
            std::copy(_row.begin(), _row.begin() + w, row);
        }
        // Columns, a strip at a time: even rows to the front of the strip, odd rows behind them, lift whole rows
        // of the strip, copy back.
        for (int x0 = 0; x0 < w; x0 += kStripWidth) {
            const int stripWidth = std::min(kStripWidth, w - x0);
            for (int y = 0; y < h; ++y) {
                const int target = (y % 2 == 0) ? y / 2 : lowHeight + y / 2;
                std::copy_n(plane + y * stride + x0, stripWidth, _strip.data() + target * kStripWidth);
            }
            float* low = _strip.data();
            float* high = _strip.data() + lowHeight * kStripWidth;
            Analyse(low, high, lowHeight, h - lowHeight, kStripWidth, stripWidth);
            for (int y = 0; y < h; ++y) {
                std::copy_n(_strip.data() + y * kStripWidth, stripWidth, plane + y * stride + x0);
            }
        }
        w = lowWidth;
        h = lowHeight;
    }
}

double Wavelet97::SynthesisGain(BandOrientation orientation, int level) {
    // One dimension's gain: a unit coefficient in the middle of a long signal's band, synthesised level by level.
    const auto gain = [level](bool highPass) {
        constexpr int kLength = 4096;
        std::vector<double> low(static_cast<std::size_t>(kLength >> level), 0.0);
        std::vector<double> high(low.size(), 0.0);
        (highPass ? high : low)[low.size() / 2] = 1.0;
        std::vector<double> out;
        for (int l = level; l >= 1; --l) {
            Synthesise(low, high, out);
            low = out;
            high.assign(low.size(), 0.0);
        }
        double energy = 0.0;
        for (double v : low)
            energy += v * v;
        return energy;
    };
    const bool horizontalHigh = orientation == BandOrientation::HL || orientation == BandOrientation::HH;
    const bool verticalHigh = orientation == BandOrientation::LH || orientation == BandOrientation::HH;
    return gain(horizontalHigh) * gain(verticalHigh);
}

}  // namespace vantrel::j2k
