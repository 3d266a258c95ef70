#include "ui/dialogs/KvnSqlParams.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <memory>

TdlgSqlParams::TdlgSqlParams(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Parametry zapytania SQL"));
    resize(420, 260);
    m_sqlParams = new KvnDataSet(this);
    m_sqlParams->setObjectName(QStringLiteral("SqlParams"));
    m_sqlParams->AddField(QStringLiteral("Nazwa"), KvnFieldType::String, 30)->SetReadOnly(true);
    m_sqlParams->AddField(QStringLiteral("Wartosc"), KvnFieldType::String, 50)
        ->SetDisplayLabel(QStringLiteral("Wartość"));
    // Rows come only from the condition: the grid's append at the last row must not make one.
    m_sqlParams->BeforeInsert = [this](KvnDataSet&) {
        if (!m_filling)
            throw EKvnAbort();
    };
    m_sqlParams->BeforeDelete = [](KvnDataSet&) { throw EKvnAbort(); };
    m_source = new KvnDataSource(this);
    m_source->SetDataSet(m_sqlParams);
    m_grid = new TKvnDBGrid(this);
    m_grid->setObjectName(QStringLiteral("grdParams"));
    m_grid->SetDataSource(m_source);
    DataLayout()->addWidget(m_grid, 1);
}

TdlgSqlParams::~TdlgSqlParams() = default;

void TdlgSqlParams::Install() {
    TdlgDialogs::Install();
    Values.clear();
    m_sqlParams->Close();
    m_sqlParams->CreateDataSet();
    m_filling = true;
    for (const QString& name : Names) {
        m_sqlParams->Append();
        m_sqlParams->FieldByName(QStringLiteral("Nazwa")).SetAsString(name);
        m_sqlParams->Post();
    }
    m_filling = false;
    m_sqlParams->MergeChangeLog();
    m_sqlParams->First();
    m_grid->ClearColumns();
    m_grid->AddColumn(QStringLiteral("Nazwa"), QStringLiteral("Nazwa"));
    m_grid->AddColumn(QStringLiteral("Wartosc"), QStringLiteral("Wartość"));
}

void TdlgSqlParams::CommitGridEditor() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !m_grid->viewport()->isAncestorOf(focused))
        return;
    QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget*, focused));
}

void TdlgSqlParams::OkExecute() {
    CommitGridEditor();
    if (m_sqlParams->State() == KvnDataSetState::Edit)
        m_sqlParams->Post();
    QStringList values;
    const KvnBookmark mark = m_sqlParams->GetBookmark();
    for (m_sqlParams->First(); !m_sqlParams->Eof(); m_sqlParams->Next()) {
        const QString value = m_sqlParams->FieldByName(QStringLiteral("Wartosc")).AsString();
        if (value.isEmpty()) {
            const QString name = m_sqlParams->FieldByName(QStringLiteral("Nazwa")).AsString();
            throw EKvnError(QStringLiteral("Brak wartości parametru : ") + name);
        }
        values << value;
    }
    m_sqlParams->GotoBookmark(mark);
    Values = values;
    TdlgDialogs::OkExecute();
}

bool AskSqlParams(const QString& condition, QStringList& values) {
    values.clear();
    QStringList names;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : condition.split(blanks, Qt::SkipEmptyParts))
        if (word.startsWith(u':')) {
            names << word.mid(1);
            values << word.mid(1) + u'=';
        }
    if (names.isEmpty())
        return true;
    // The dialog stays until its values are read.
    auto owner = std::make_unique<TdlgSqlParams>();
    QPointer<TdlgSqlParams> dialog = owner.get();
    dialog->Names = names;
    const bool ok = ExecuteDialog(dialog, {}, nullptr, false);
    values = ok ? owner->Values : QStringList();
    return ok;
}

bool AskSqlParamsForLines(const QStringList& lines, QStringList& values) {
    QStringList trimmed;
    for (const QString& line : lines)
        trimmed << line.trimmed();
    return AskSqlParams(trimmed.join(u' '), values);
}
