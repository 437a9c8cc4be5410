#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::host_api {

enum class ParamType : std::int32_t {
    Integer = 2,
    Floating = 3,
    FrameDuration = 4,
    Button = 7,
    Pair = 11,
};

#pragma pack(push, 1)

// One value of a parameter's type, from the cell's first byte.
union ValueCell {
    std::int32_t intValue;
    double floatValue;
    std::int64_t timeValue;  // ticks per frame
    struct {
        std::int32_t first;
        std::int32_t second;
    } pair;
    std::uint8_t raw[128];
};
static_assert(sizeof(ValueCell) == 128);

/// One parameter's value with its range and flags, as the parameter suite passes it.
struct ParamValues {
    std::int32_t structVersion;  // 1
    ValueCell rangeMin;
    ValueCell rangeMax;
    ValueCell value;
    std::uint8_t reserved388[512];
    std::int32_t disabled;
    std::int32_t hidden;
    void* privateData;  // 64-bit pointer
    std::int32_t privateDataSize;
    std::int32_t reserved920;
};
static_assert(offsetof(ParamValues, structVersion) == 0);
static_assert(offsetof(ParamValues, rangeMin) == 4);
static_assert(offsetof(ParamValues, rangeMax) == 132);
static_assert(offsetof(ParamValues, value) == 260);
static_assert(offsetof(ParamValues, reserved388) == 388);
static_assert(offsetof(ParamValues, disabled) == 900);
static_assert(offsetof(ParamValues, hidden) == 904);
static_assert(offsetof(ParamValues, privateData) == 908);
static_assert(offsetof(ParamValues, privateDataSize) == 916);
static_assert(offsetof(ParamValues, reserved920) == 920);
static_assert(sizeof(ParamValues) == 924);

inline constexpr std::size_t kParamIdentifierBytes = 256;

struct ParamRecord {
    std::int32_t structVersion;              // 1
    char identifier[kParamIdentifierBytes];  // 8-bit text with its terminating zero
    std::uint8_t reserved260[512];
    ParamType type;
    std::int32_t flags;  // 0
    ParamValues values;
};
static_assert(offsetof(ParamRecord, structVersion) == 0);
static_assert(offsetof(ParamRecord, identifier) == 4);
static_assert(offsetof(ParamRecord, reserved260) == 260);
static_assert(offsetof(ParamRecord, type) == 772);
static_assert(offsetof(ParamRecord, flags) == 776);
static_assert(offsetof(ParamRecord, values) == 780);
static_assert(sizeof(ParamRecord) == 1704);

#pragma pack(pop)

}  // namespace vantrel::host_api
