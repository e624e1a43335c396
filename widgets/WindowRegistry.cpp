/*
 * Keeps one map from menu code to factory, made on first use inside table(), so start-up
 * registration finds it ready.
 */
#include "widgets/WindowRegistry.h"

#include <map>

namespace windows {

namespace {
std::map<quint16, Factory> &table()
{
    static std::map<quint16, Factory> codes;
    return codes;
}
}   // namespace

void registerMenuCode(quint16 code, Factory factory)
{
    if (factory)
        table()[code] = std::move(factory);
    else
        table().erase(code);
}

Factory factoryFor(quint16 code)
{
    const auto it = table().find(code);
    return it == table().end() ? Factory() : it->second;
}

}   // namespace windows
