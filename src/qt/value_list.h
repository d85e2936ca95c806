#pragma once
#include <QWidget>
#include <string>

#include "ui/control_faces.h"
#include "ui/value_lines.h"

namespace torvena {

// A hidden key/value list on the form, a widget that is never shown; its lines and their look-up
// are ValueList's.
class TValueList : public QWidget, public ValueList {
    Q_OBJECT
public:
    explicit TValueList(QWidget* parent = nullptr);
};

} // namespace torvena
