#include "equipment/RegisterValidity.h"

#include "app/WindowRegistry.h"
#include "equipment/GestaoValidadeEq.h"

void registerValidityWindows()
{
    windows::registerMenuCode(2, [] {
        return new TFGestaoValidadeEq(TFGestaoValidadeEq::contextoDoMain());
    });
}
