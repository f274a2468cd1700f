#pragma once

#include "console/cp866.h"

// Every text of the dialogue, as code page 866 bytes.
namespace calculator::texts {

using console::cp866::text;

inline constexpr auto kSumHeading = text(u8"\n Сложение компл.чисел. Введите 1-е число: \n");
inline constexpr auto kDifferenceHeading =
    text(u8"\n Вычитание компл.чисел. Введите 1-е число: \n");
inline constexpr auto kProductHeading = text(u8"\n Умножение компл.чисел. Введите 1-е число: \n");

inline constexpr auto kSumLabel = text(u8"\n Результат: Z3=Z1+Z2 = ");
inline constexpr auto kDifferenceLabel = text(u8"\n Результат: Z3=Z1-Z2 = ");
inline constexpr auto kProductLabel = text(u8"\n Результат: Z3=Z1*Z2 = ");

// Before each of the six numbers, on the line where it is typed.
inline constexpr auto kPrompt =
    text(u8"\n Введите веществ. и мнимую части компл.числа (через пробел): ");
inline constexpr auto kSecondNumber = text(u8"\n Введите 2-е число: \n");
inline constexpr auto kSeparator = text(u8"\n -------------------------------- ");
inline constexpr auto kClosing = text(u8"\n Для выхода - нажмите клавишу");

}  // namespace calculator::texts
