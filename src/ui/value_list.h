#pragma once
#include <QWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/controls.h"

namespace torvena {

// A hidden key/value list. An index of the first line per case-folded key keeps look-ups
// constant-time however many lines the organiser's files bring.
class TValueList : public QWidget, public IValueList {
    Q_OBJECT
public:
    explicit TValueList(QWidget* parent = nullptr);

    void appendLine(const std::string& line) override;
    int lineCount() const override { return int(lines_.size()); }
    std::string line(int index) const override;
    std::optional<std::string> valueOf(const std::string& key) const override;

private:
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::size_t> firstByKey_;
};

// Windows-1250 text with every letter in its upper-case form, as the user's locale has it.
std::string upperCp1250(std::string text);

} // namespace torvena
