#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnFieldBound.h"

#include <QDateTimeEdit>
#include <QMenu>
#include <QPointer>

class KvnDataSource;

// Whether a picker chooses a date (with a calendar pop-up) or a time of day.
enum class TKvnDateTimeKind { Date, Time };

// A date or time picker bound to one field. A time picker on a floating-point field works on
// hours held as a decimal number: 7.5 shows 07:30 and 08:15 writes 8.25.
class TKvnDBDateTimePicker : public TKvnControlOf<QDateTimeEdit>, public TKvnFieldBound {
    Q_OBJECT

public:
    explicit TKvnDBDateTimePicker(QWidget* parent = nullptr);
    ~TKvnDBDateTimePicker() override;

    TKvnDateTimeKind Kind() const { return m_kind; }
    void SetKind(TKvnDateTimeKind kind);
    // The picture of the value, e.g. "HH:mm"; empty gives the kind's default.
    const QString& Format() const { return m_format; }
    void SetFormat(const QString& format);

    bool IsFloatAsTime() const;
    bool FormatFloatToMinute() const { return m_format.toUpper() == QLatin1String("HH:MM"); }

    // A locked picker is disabled: it has no read-only state of its own.
    bool ReadOnly() const override { return !isEnabled(); }
    void SetReadOnly(bool value) override { setEnabled(!value); }

    TKvnNotify OnChange;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ValueChanged();
    void ReadField() override;
    void ShowField();
    void WriteField() override;
    void ApplyFormat();

    TKvnDateTimeKind m_kind = TKvnDateTimeKind::Date;
    QString m_format;
    QPointer<QMenu> m_menu;
};
