#pragma once

#include <functional>

class QLineEdit;

// Runs `handler` when the clear button inside the edit is pressed (the edit is
// already empty then). Typing, and emptying by hand, run nothing.
void onClearButton(QLineEdit *edit, std::function<void()> handler);
