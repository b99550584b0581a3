#pragma once
// Arithmetic on an expression the person wrote, after its references were filled in:
// + - * / % ^ ( ) and round, floor, ceil, abs, sqrt, min, max.
#include <string_view>

namespace brindlet::Calculator {

// Brackets, signs, powers and function calls may nest this deep; deeper text is refused
// rather than read at the cost of the stack.
inline constexpr int maxNesting = 256;

// The value of the expression. Throws BrindletError::message: "Can't calculate “…”: " and a
// short reason, or "Calculation result is not a finite number".
double evaluate(std::string_view expression);

}  // namespace brindlet::Calculator
