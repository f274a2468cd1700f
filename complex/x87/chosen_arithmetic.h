#pragma once

#include "complex/arithmetic.h"

using ChosenOperations = Operations<Arithmetic::x87>;
