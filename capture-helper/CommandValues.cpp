/*
 * Converts a JUCE var to a plain value, giving the caller's fallback when the var is void.
 * Integers take the most care: what doesn't already fit goes through a double and is clamped.
 */
#include "CommandValues.h"

#include <cmath>
#include <limits>

namespace tvrn
{
namespace
{
int saturate(double d, int fallback)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d))
        return fallback;
    constexpr auto lowest = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<int>::max());
    // The cast at the end sees only values strictly between the limits: 3e9 has become 2147483647
    // by then, while -7.9 truncates to -7.
    if (d <= lowest)
        return std::numeric_limits<int>::min();
    if (d >= highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}
} // namespace

int CommandValues::toInt(const juce::var& value, int fallback)
{
    if (value.isVoid())
        return fallback;
    if (value.isInt() || value.isBool())
        return static_cast<int>(value);
    if (value.isInt64())
        return saturate(static_cast<double>(static_cast<juce::int64>(value)), fallback);
    if (value.isString())
        return saturate(value.toString().getDoubleValue(), fallback);
    return saturate(static_cast<double>(value), fallback);
}

double CommandValues::toDouble(const juce::var& value, double fallback)
{
    return value.isVoid() ? fallback : static_cast<double>(value);
}

bool CommandValues::toBool(const juce::var& value, bool fallback)
{
    return value.isVoid() ? fallback : static_cast<bool>(value);
}

juce::String CommandValues::toText(const juce::var& value, const juce::String& fallback)
{
    return value.isVoid() ? fallback : value.toString();
}
} // namespace tvrn
