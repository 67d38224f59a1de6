// A double-double: the unevaluated sum hi + lo, with |lo| at most half a
// unit in the last place of hi, carries about 106 significant bits in two
// doubles that every build rounds alike.
#pragma once

struct DoubleDouble {
  double hi;
  double lo;
};
