#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace zorvik {

// The text, selection and focus of one text field, owned by its controller. The field reports
// the user's edits through edited() and setHasFocus(); a value set from C++ reaches the field
// through valueReplaced(). Offsets are UTF-16; a negative end means there is no selection.
class TextFieldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a controller")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionStartChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionEndChanged)
    Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY hasFocusChanged)
public:
    struct Value {
        QString text;
        int selectionStart = -1;
        int selectionEnd = -1;

        bool hasSelection() const { return selectionStart >= 0 && selectionEnd >= 0; }
        bool operator==(const Value&) const = default;
    };

    explicit TextFieldState(QObject* parent = nullptr) : QObject(parent) {}

    const Value& value() const { return value_; }
    QString text() const { return value_.text; }
    int selectionStart() const { return value_.selectionStart; }
    int selectionEnd() const { return value_.selectionEnd; }
    bool hasFocus() const { return hasFocus_; }

    // Replaces text and selection; the field shows them at once.
    void setValue(const Value& value);
    void clear() { setValue({}); }
    // The field takes the keyboard focus, or gives it up.
    void requestFocus() { emit focusRequested(); }
    void unfocus() { emit unfocusRequested(); }

    // Called by the field.
    Q_INVOKABLE void edited(const QString& text, int selectionStart, int selectionEnd);
    Q_INVOKABLE void setHasFocus(bool focused);

signals:
    void textChanged();
    void selectionStartChanged();
    void selectionEndChanged();
    void hasFocusChanged();
    void valueReplaced();
    void focusRequested();
    void unfocusRequested();

private:
    void store(const Value& value);

    Value value_;
    bool hasFocus_ = false;
};

} // namespace zorvik
