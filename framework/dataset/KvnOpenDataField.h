#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TKvnOpenDataField;

// Handlers a bound control gives at registration: told of every change of the value, and told
// once when the value goes away (its object is cleared or freed) so that the control forgets it.
// The control is handed back as it was registered; the sender is the value itself.
using TOnOpenDataChange = std::function<void(QObject* control, TKvnOpenDataField* sender)>;
using TOnOpenDataUnRegister = std::function<void(QObject* control, TKvnOpenDataField* sender)>;

// One named value of an open-data object, with the controls that follow it.
//
// The controls are held through QPointer: a control destroyed without unregistering is no
// longer called (its handlers would reach a dead object) and is dropped at the next notification.
// Controls should still unregister in their destructor, which they can do safely at any time.
class TKvnOpenDataField {
public:
    TKvnOpenDataField() = default;
    TKvnOpenDataField(const TKvnOpenDataField&) = delete;
    TKvnOpenDataField& operator=(const TKvnOpenDataField&) = delete;
    // Runs every unregister handler; an exception thrown there is swallowed.
    ~TKvnOpenDataField();

    // Setters store the value with that type and then notify every registration, in order;
    // the control that wrote the value is notified too and guards against re-entry itself.
    // Getters convert; a value that does not convert (Null included) reads as the empty text,
    // 0, 0.0, the zero date (30 Dec 1899) or false.
    QVariant AsVariant() const { return m_value; }
    void SetAsVariant(const QVariant& value);
    QString AsString() const;
    void SetAsString(const QString& value);
    int AsInteger() const;
    void SetAsInteger(int value);
    double AsFloat() const;
    void SetAsFloat(double value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value) { m_enabled = value; }
    bool Visible() const { return m_visible; }
    // Stores the flag and shows or hides every registered control and its label (through their
    // "visible" property, which every QWidget has).
    void SetVisible(bool value);

    // A new registration, last in the notification order. Control and label may be null; so may
    // either handler.
    void AddControl(QObject* control, QObject* label, TOnOpenDataChange onChange,
                    TOnOpenDataUnRegister onUnRegister);
    // Removes every registration of the control, from the last one; true when one was removed.
    bool RemoveControl(const QObject* control);
    int ControlCount() const { return int(m_controls.size()); }
    // Stores a value without telling the controls.
    void SetValueQuietly(const QVariant& value) { m_value = value; }

private:
    struct Registration {
        QPointer<QObject> control;
        QPointer<QObject> label;
        // Set when a control was given: once it is gone the registration is dead.
        bool hasControl = false;
        // Set when the registration leaves the list while a notification still holds it.
        bool removed = false;
        TOnOpenDataChange onChange;
        TOnOpenDataUnRegister onUnRegister;

        bool Dead() const { return hasControl && control.isNull(); }
    };

    void Store(const QVariant& value);
    void Notify();
    void DropDead();

    // Shared only with a notification in progress, which must not call a removed registration.
    std::vector<std::shared_ptr<Registration>> m_controls;
    QVariant m_value;
    bool m_enabled = true;
    bool m_visible = true;
};
