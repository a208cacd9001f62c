#include "link/LinkFields.h"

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
} // namespace

std::optional<double> numberField(const juce::var& payload, const char* name)
{
    const juce::var* value = field(payload, name);
    if (value == nullptr || !(value->isInt() || value->isInt64() || value->isDouble()))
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
} // namespace tvrn::link
