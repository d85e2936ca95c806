#include "qt/value_list.h"

namespace torvena {

TValueList::TValueList(QWidget* parent) : QWidget(parent) { hide(); }

} // namespace torvena
