// The yardstick for the cost of a run: the same dialogue with plain
// iostreams, UTF-8 literals and nothing else.
#include <iostream>

namespace {

void read(float& re, float& im) {
  std::cout << "\n Введите веществ. и мнимую части компл.числа (через пробел): ";
  std::cin >> re >> im;
}

void print(float re, float im) {
  std::cout << re;
  if (im >= 0) std::cout << "+";
  std::cout << im << "i";
}

}  // namespace

int main() {
  std::cout << std::unitbuf;
  const char* headings[] = {"\n Сложение компл.чисел. Введите 1-е число: \n",
                            "\n Вычитание компл.чисел. Введите 1-е число: \n",
                            "\n Умножение компл.чисел. Введите 1-е число: \n"};
  const char* labels[] = {
      "\n Результат: Z3=Z1+Z2 = ", "\n Результат: Z3=Z1-Z2 = ", "\n Результат: Z3=Z1*Z2 = "};
  float a = 0, b = 0, c = 0, d = 0;
  for (int stage = 0; stage < 3; ++stage) {
    std::cout << headings[stage];
    read(a, b);
    std::cout << "\n Введите 2-е число: \n";
    read(c, d);
    std::cout << labels[stage];
    if (stage == 0) print(a + c, b + d);
    if (stage == 1) print(a - c, b - d);
    if (stage == 2) print(a * c - b * d, a * d + b * c);
    std::cout << "\n -------------------------------- ";
  }
  std::cout << "\n Для выхода - нажмите клавишу";
}
