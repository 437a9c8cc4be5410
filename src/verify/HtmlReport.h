#pragma once
// The verification report as one self-contained HTML page: a verdict, the findings and a plot of
// every picture track file's frame sizes. No script, no style sheet or image from elsewhere.
#include <string>

#include "verify/VerificationResult.h"

namespace vantrel::verify {

/// The page's UTF-8 text.
std::string HtmlReport(const VerificationResult& result);

}  // namespace vantrel::verify
