#include "p1/dE_skierowania.h"
