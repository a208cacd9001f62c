#include "link/LinkFields.h"

#include <cmath>
#include <limits>

namespace tvrn::link
{
namespace
{
const juce::var* field(const juce::var& payload, const char* name)
{
    const auto* object = payload.getDynamicObject();
    if (object == nullptr || !object->hasProperty(name))
        return nullptr;
    return &object->getProperty(name);
}

bool isNumber(const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble();
}

template <typename Integer> Integer truncatedTo(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    // The type's maximum is no double for 64 bits: compared below the next power of two instead.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double beyond = -lowest;
    if (whole < lowest)
        return std::numeric_limits<Integer>::min();
    if (whole >= beyond)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(whole);
}
} // namespace

bool isJsonObject(const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

bool hasField(const juce::var& payload, const char* name)
{
    return field(payload, name) != nullptr;
}

std::optional<double> numberField(const juce::var& payload, const char* name)
{
    const juce::var* value = field(payload, name);
    if (value == nullptr || !isNumber(*value))
        return std::nullopt;
    return static_cast<double>(*value);
}

std::string textField(const juce::var& payload, const char* name)
{
    const juce::var* value = field(payload, name);
    if (value == nullptr || !value->isString())
        return {};
    return value->toString().toStdString();
}

bool flagField(const juce::var& payload, const char* name)
{
    const juce::var* value = field(payload, name);
    if (value == nullptr)
        return false;
    if (value->isBool())
        return static_cast<bool>(*value);
    return isNumber(*value) && static_cast<double>(*value) != 0.0;
}

int truncatedInt(double value)
{
    return truncatedTo<int>(value);
}

std::int64_t truncatedInt64(double value)
{
    return truncatedTo<std::int64_t>(value);
}
} // namespace tvrn::link
