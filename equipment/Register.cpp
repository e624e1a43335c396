/*
 * Registers the menu codes that open equipment windows, one code per equipment type, and code 2
 * for the validity-management window.
 */
#include "equipment/Register.h"

#include "equipment/Extintores.h"
#include "equipment/GestaoValidadeEq.h"
#include "widgets/WindowRegistry.h"

#include <utility>

void registerEquipmentWindows()
{
    // Menu code and the equipment type its button opens.
    static constexpr std::pair<quint16, qint32> codes[] = {{4, 1}, {5, 2},  {6, 5},  {7, 6},  {8, 7},
                                                           {9, 4}, {10, 3}, {12, 8}, {13, 9}, {14, 10}};
    for (const auto &[code, type] : codes)
        windows::registerMenuCode(code,
                                  [type](const WindowContext &context) { return new TFExtintores(context, type); });
}

void registerValidityWindows()
{
    windows::registerMenuCode(2, [](const WindowContext &context) { return new TFGestaoValidadeEq(context); });
}
