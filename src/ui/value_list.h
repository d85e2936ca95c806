#pragma once
#include <QWidget>
#include <string>

#include "ui/controls.h"
#include "ui/value_lines.h"

namespace torvena {

// A hidden key/value list on the form; its lines and their look-up are ValueLines'.
class TValueList : public QWidget, public IValueList {
    Q_OBJECT
public:
    explicit TValueList(QWidget* parent = nullptr);

    void appendLine(const std::string& line) override { lines_.append(line); }
    int lineCount() const override { return lines_.count(); }
    std::string line(int index) const override { return lines_.line(index); }
    std::optional<std::string> valueOf(const std::string& key) const override { return lines_.valueOf(key); }

private:
    ValueLines lines_;
};

} // namespace torvena
