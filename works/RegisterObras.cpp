/*
 * Maps menu code 11 to a new works window built from the given context.
 */
#include "works/RegisterObras.h"

#include "widgets/WindowRegistry.h"
#include "works/Obras.h"

void registerWorksWindow()
{
    windows::registerMenuCode(11, [](const WindowContext &context) { return new TFObras(context); });
}
