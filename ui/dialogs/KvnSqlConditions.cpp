#include "ui/dialogs/KvnSqlConditions.h"

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnMemo.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

QString JoinedLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        lines << line.trimmed();
    return lines.join(u' ').trimmed();
}

} // namespace

TdlgSqlConditions::TdlgSqlConditions(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wyrażenie SQL"));
    resize(640, 520);
    QVBoxLayout* layout = DataLayout();
    auto* content = layout->parentWidget();
    layout->addWidget(new QLabel(QStringLiteral("Nazwa warunku"), content));
    sqlNazwa = new TKvnEdit(content);
    sqlNazwa->setObjectName(QStringLiteral("sqlNazwa"));
    layout->addWidget(sqlNazwa);
    SqlMemo = new TKvnMemo(content);
    SqlMemo->setObjectName(QStringLiteral("SqlMemo"));
    layout->addWidget(SqlMemo, 2);
    layout->addWidget(new QLabel(QStringLiteral("Dodatkowy opis warunku"), content));
    sqlOpis = new TKvnMemo(content);
    sqlOpis->setObjectName(QStringLiteral("sqlOpis"));
    layout->addWidget(sqlOpis, 1);
    SqlDescription = new TKvnMemo(content);
    SqlDescription->setObjectName(QStringLiteral("SqlDescription"));
    SqlDescription->SetReadOnly(true);
    layout->addWidget(SqlDescription, 1);

    const auto changed = [this] {
        if (!m_loading)
            m_changed = true;
    };
    connect(sqlNazwa, &QLineEdit::textChanged, this, changed);
    connect(SqlMemo, &QPlainTextEdit::textChanged, this, changed);
    connect(sqlOpis, &QPlainTextEdit::textChanged, this, changed);
}

TdlgSqlConditions::~TdlgSqlConditions() = default;

void TdlgSqlConditions::Install() {
    TdlgDialogs::Install();
    TSqlConditionRecord empty;
    const TSqlConditionRecord& record = Record ? *Record : empty;
    {
        const QScopedValueRollback loading(m_loading, true);
        sqlNazwa->setText(record.nazwa);
        SqlMemo->setPlainText(record.warunek);
        sqlOpis->setPlainText(record.opis);
        SqlDescription->setPlainText(record.desc);
    }
    m_changed = false;
    if (record.typ == u"N")
        setWindowTitle(QStringLiteral("Wyrażenie SQL - nowe"));
    else if (record.typ == u"P")
        setWindowTitle(QStringLiteral("Wyrażenie SQL - podgląd"));
    else
        setWindowTitle(QStringLiteral("Wyrażenie SQL - podgląd / edycja"));
    const bool preview = Preview();
    sqlNazwa->SetReadOnly(preview);
    SqlMemo->SetReadOnly(preview);
    sqlOpis->SetReadOnly(preview);
    // A preview changes nothing, so its OK only closes the window.
    acnOK()->SetActionStates(preview ? QString() : QStringLiteral("[FORM]\nAKCEPTACJA\n"));
    acnOK()->setEnabled(true);
}

void TdlgSqlConditions::KvnTestForm() {
    SetFormState(QStringLiteral("AKCEPTACJA"), !Preview() && m_changed &&
                                                   !sqlNazwa->text().trimmed().isEmpty() &&
                                                   !JoinedLines(SqlMemo->toPlainText()).isEmpty());
}

void TdlgSqlConditions::OkExecute() {
    if (Record && !Preview()) {
        Record->nazwa = sqlNazwa->text();
        Record->warunek = SqlMemo->toPlainText();
        Record->opis = sqlOpis->toPlainText();
    }
    TdlgDialogs::OkExecute();
}

bool EditSqlConditions(const QString& mode, const QString& help, QString& nazwa, QString& opis,
                       QString& warunek) {
    TSqlConditionRecord record{mode, help, nazwa, warunek, opis};
    QPointer<TdlgSqlConditions> dialog = new TdlgSqlConditions;
    dialog->Record = &record;
    if (!ExecuteDialog(dialog))
        return false;
    if (mode != u"P") {
        nazwa = record.nazwa;
        warunek = record.warunek;
        opis = record.opis;
    }
    return true;
}
