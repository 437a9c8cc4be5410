// XML Schema part 2 (datatypes) 3.2.7 dateTime, 3.3.3 language, 3.3.16 long, 3.3.20
// nonNegativeInteger, 3.3.25 positiveInteger, 3.2.2 boolean; SMPTE ST 429-7 UUID and Rational.
#include "verify/SchemaValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace vantrel::verify {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// An optional sign and digits.
bool IsInteger(std::string_view text, bool signAllowed) {
    if (!text.empty() && (text.front() == '+' || (signAllowed && text.front() == '-'))) {
        text.remove_prefix(1);
    }
    return AllDigits(text);
}

bool IsLong(std::string_view text) {
    if (!IsInteger(text, true)) {
        return false;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsPositiveInteger(std::string_view text) {
    if (!IsInteger(text, false)) {
        return false;
    }
    return text.find_first_not_of("+0") != std::string_view::npos;
}

// Two digits from `text` at `at`, within [low, high].
bool TwoDigits(std::string_view text, std::size_t at, int low, int high) {
    if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1])) {
        return false;
    }
    const int value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return value >= low && value <= high;
}

// -?YYYY-MM-DDThh:mm:ss(.s+)?(Z|(+|-)hh:mm)?
bool IsDateTime(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    std::size_t year = 0;
    while (year < text.size() && IsDigit(text[year])) {
        ++year;
    }
    if (year < 4 || (year > 4 && text[0] == '0')) {
        return false;
    }
    std::string_view rest = text.substr(year);
    if (rest.size() < 15 || rest[0] != '-' || !TwoDigits(rest, 1, 1, 12) || rest[3] != '-' ||
        !TwoDigits(rest, 4, 1, 31) || rest[6] != 'T' || !TwoDigits(rest, 7, 0, 24) || rest[9] != ':' ||
        !TwoDigits(rest, 10, 0, 59) || rest[12] != ':' || !TwoDigits(rest, 13, 0, 59)) {
        return false;
    }
    rest.remove_prefix(15);
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < rest.size() && IsDigit(rest[digits])) {
            ++digits;
        }
        if (digits == 0) {
            return false;
        }
        rest.remove_prefix(digits);
    }
    if (rest.empty() || rest == "Z") {
        return true;
    }
    return rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && TwoDigits(rest, 1, 0, 14) && rest[3] == ':' &&
           TwoDigits(rest, 4, 0, 59);
}

// [a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*
bool IsLanguage(std::string_view text) {
    bool first = true;
    while (true) {
        const std::size_t dash = text.find('-');
        const std::string_view part = text.substr(0, dash);
        if (part.empty() || part.size() > 8) {
            return false;
        }
        for (const char c : part) {
            if (first ? !IsAlpha(c) : !IsAlnum(c)) {
                return false;
            }
        }
        if (dash == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(dash + 1);
        first = false;
    }
}

bool IsUuid(std::string_view text) {
    constexpr std::string_view kPrefix = "urn:uuid:";
    if (text.size() != kPrefix.size() + 36 || text.substr(0, kPrefix.size()) != kPrefix) {
        return false;
    }
    text.remove_prefix(kPrefix.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !IsHex(text[i])) {
            return false;
        }
    }
    return true;
}

bool IsRational(std::string_view text) {
    std::size_t items = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.size(), text.find_first_of(" \t\r\n"));
        if (!IsLong(text.substr(0, end))) {
            return false;
        }
        ++items;
        text = Trimmed(text.substr(end));
    }
    return items == 2;
}

}  // namespace

bool IsOfForm(ValueForm form, std::string_view text) {
    text = Trimmed(text);
    switch (form) {
        case ValueForm::Elements:
        case ValueForm::Anything:
        case ValueForm::Text:
            return true;
        case ValueForm::Uuid:
            return IsUuid(text);
        case ValueForm::DateTime:
            return IsDateTime(text);
        case ValueForm::PositiveInteger:
            return IsPositiveInteger(text);
        case ValueForm::NonNegativeInteger:
            return IsInteger(text, false);
        case ValueForm::Long:
            return IsLong(text);
        case ValueForm::Rational:
            return IsRational(text);
        case ValueForm::Boolean:
            return text == "true" || text == "false" || text == "1" || text == "0";
        case ValueForm::Language:
            return IsLanguage(text);
    }
    return false;
}

std::string_view FormDescription(ValueForm form) {
    switch (form) {
        case ValueForm::Elements:
            return "elements";
        case ValueForm::Anything:
        case ValueForm::Text:
            return "text";
        case ValueForm::Uuid:
            return "urn:uuid: and a UUID";
        case ValueForm::DateTime:
            return "a date and time such as 2024-05-01T12:00:00+00:00";
        case ValueForm::PositiveInteger:
            return "a whole number above 0";
        case ValueForm::NonNegativeInteger:
            return "a whole number";
        case ValueForm::Long:
            return "a whole number of at most 64 bits";
        case ValueForm::Rational:
            return "two whole numbers such as '24 1'";
        case ValueForm::Boolean:
            return "true or false";
        case ValueForm::Language:
            return "a language tag such as 'en' or 'fr-CA'";
    }
    return "text";
}

}  // namespace vantrel::verify
