#pragma once

// The menu codes' windows are registered program-wide: a test that registers
// its own gives them back as they were when its guard goes, so no test leaves
// a window behind for the next one.
//
//   testsupport::MenuCodeGuard code4(4, [](const WindowContext &) { return new QWidget; });
//   testsupport::MenuCodesGuard panel;   // around registerEquipmentWindows() and the like

#include "widgets/WindowRegistry.h"

#include <initializer_list>
#include <map>

namespace testsupport {

// Every code of the work-environment panel.
inline constexpr std::initializer_list<quint16> kPanelCodes = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 40, 50, 60};

// Keeps the windows of `codes` and restores them when it goes.
class MenuCodesGuard {
public:
    explicit MenuCodesGuard(std::initializer_list<quint16> codes = kPanelCodes)
    {
        for (quint16 code : codes)
            m_kept[code] = windows::factoryFor(code);
    }
    ~MenuCodesGuard()
    {
        for (auto &[code, factory] : m_kept)
            windows::registerMenuCode(code, factory);
    }
    MenuCodesGuard(const MenuCodesGuard &) = delete;
    MenuCodesGuard &operator=(const MenuCodesGuard &) = delete;

private:
    std::map<quint16, windows::Factory> m_kept;
};

// Registers `factory` for one code for the guard's life.
class MenuCodeGuard {
public:
    MenuCodeGuard(quint16 code, windows::Factory factory) : m_kept({code})
    {
        windows::registerMenuCode(code, std::move(factory));
    }

private:
    MenuCodesGuard m_kept;
};

}   // namespace testsupport
