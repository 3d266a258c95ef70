#include "ui/dialogs/dlgHistoriaZmian.h"
#include "ui/dialogs/KvnLinePrinter.h"
#include "ui/dialogs/dHistoriaZmian.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnOpisOsoby.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/print/KvnPrinter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kFormatKiedy = QStringLiteral("dd.MM.yyyy HH:mm");

bool Kalkulacyjne(const KvnField& field) {
    return field.FieldKind() == KvnFieldKind::Calculated || field.FieldKind() == KvnFieldKind::InternalCalc;
}

QString SlownikWartosc(const QStringList& slownik, const QString& value) {
    for (const QString& line : slownik) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq) == value)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace

TdlgHistoriaZmian::TdlgHistoriaZmian(QWidget* parent) : TdlgDialogs(parent) {
    m_dane = new TKvnClientDataSet(this);
    m_dane->setObjectName(QStringLiteral("Dane"));
    m_dane->KvnCalcMode = kvncmStandard;
    m_dane->FieldDefs().Add(QStringLiteral("Kiedy"), KvnFieldType::DateTime);
    m_dane->FieldDefs().Add(QStringLiteral("Kto"), KvnFieldType::Integer);
    m_dane->FieldDefs().Add(QStringLiteral("Dane"), KvnFieldType::Memo);
    m_dane->FieldDefs().Add(QStringLiteral("OpisKto"), KvnFieldType::String, 60);
    m_dane->FieldDefs().Add(QStringLiteral("Pole"), KvnFieldType::Memo);
    m_dane->FieldDefs().Add(QStringLiteral("SkrotPola"), KvnFieldType::String, 100);
    m_source = new KvnDataSource(this);
    m_source->SetDataSet(m_dane);
    BuildWindow();
}

TdlgHistoriaZmian::~TdlgHistoriaZmian() = default;

void TdlgHistoriaZmian::BuildWindow() {
    resize(760, 520);
    grdDane = new QTreeWidget(this);
    grdDane->setRootIsDecorated(false);
    grdDane->setHeaderLabels(
        {QStringLiteral("Kiedy"), QStringLiteral("Kto"), QStringLiteral("Dane wybranego pola")});
    DataLayout()->addWidget(grdDane, 1);
    connect(grdDane, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && m_dane->Active())
            m_dane->SetRecNo(grdDane->indexOfTopLevelItem(item) + 1);
    });

    auto* dolny = new QWidget(this);
    auto* dolnyLayout = new QHBoxLayout(dolny);
    pnlPole = new QWidget(dolny);
    auto* poleLayout = new QVBoxLayout(pnlPole);
    lblPole = new QLabel(pnlPole);
    memPole = new TKvnDBMemo(pnlPole);
    memPole->SetDataSource(m_source);
    memPole->SetDataField(QStringLiteral("Pole"));
    memPole->SetReadOnly(true);
    poleLayout->addWidget(lblPole);
    poleLayout->addWidget(memPole);
    pnlDane = new QGroupBox(QStringLiteral("Zawartość rekordu danych"), dolny);
    auto* daneLayout = new QVBoxLayout(pnlDane);
    memDane = new TKvnDBMemo(pnlDane);
    memDane->SetDataSource(m_source);
    memDane->SetDataField(QStringLiteral("Dane"));
    memDane->SetReadOnly(true);
    daneLayout->addWidget(memDane);
    dolnyLayout->addWidget(pnlPole);
    dolnyLayout->addWidget(pnlDane);
    DataLayout()->addWidget(dolny, 1);

    acnDrukuj = new TKvnAction(ActionList(), QStringLiteral("Drukuj"));
    acnDrukuj->OnExecute = [this](QObject*) { acnDrukujExecute(); };
    auto* btnDrukuj = new TKvnBitBtn(QStringLiteral("Drukuj"), pnlButtons());
    btnDrukuj->SetKvnAction(acnDrukuj);
    if (QLayout* buttons = pnlButtons()->layout())
        buttons->addWidget(btnDrukuj);
    acnCancel()->setVisible(false);
}

QString TdlgHistoriaZmian::KluczRekordu(KvnDataSet& dataSet, const QString& tableName,
                                        const QString& postDataLogKey) {
    QString wartosci;
    for (KvnField* field : dataSet.FieldsByNames(postDataLogKey))
        AddText(wartosci, QStringLiteral("|"), field->AsString());
    return tableName.toUpper() + QLatin1Char('|') + wartosci + QLatin1Char('|');
}

TKontekstHistoriiZmian TKontekstHistoriiZmian::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {nullptr, AArgs.ArgsAsString(0)};
}

void TdlgHistoriaZmian::Install() {
    TdlgDialogs::Install();
    const TKontekstHistoriiZmian& kontekst = Kontekst<TKontekstHistoriiZmian>();
    KvnField* field = kontekst.Pole ? kontekst.Pole : Pole;
    if (!field)
        throw EKvnError(QStringLiteral("Brak pola dla historii zmian"));
    KvnDataSet* dataSet = field->DataSet();
    QString etykieta = field->FieldName();

    // A field of a memo record stands for a section and key of its dataset's memo column.
    const TKvnMemoRecordField* wiazanie = nullptr;
    QString kolumnaMemo;
    if (auto* memo = qobject_cast<TKvnMemoRecordDataSet*>(dataSet)) {
        wiazanie = &memo->KvnRecordFields().FieldByName(field->FieldName());
        kolumnaMemo = memo->DataField();
        etykieta.clear();
        for (const QString& part : {kolumnaMemo, wiazanie->SectionName, wiazanie->KeyName})
            AddText(etykieta, QStringLiteral("."), part);
        dataSet = memo->DataSource() ? memo->DataSource()->DataSet() : nullptr;
        if (!dataSet)
            throw EKvnError(QStringLiteral("Brak zbioru danych dla historii zmian"));
    }

    auto* client = qobject_cast<TKvnClientDataSet*>(dataSet);
    FNazwaPliku = client && !client->TableName().isEmpty() ? client->TableName() : dataSet->objectName();
    m_kalkulacyjne = Kalkulacyjne(*field);
    etykieta = FNazwaPliku + QStringLiteral(" : ") + etykieta;
    if (m_kalkulacyjne) {
        etykieta += QStringLiteral(" (kalkulacyjne)");
        pnlPole->hide();
        grdDane->setColumnHidden(2, true);
    } else {
        lblPole->setText(etykieta);
        grdDane->headerItem()->setText(2, etykieta);
    }
    setWindowTitle(QStringLiteral("Historia zmian : ") + etykieta);

    const QString klucz = KluczRekordu(*dataSet, FNazwaPliku, client ? client->PostDataLogKey : QString());
    const QStringList slownik =
        kontekst.Slownik.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    const QStringList ukryte =
        client ? client->SectionNotToShow.split(QLatin1Char(';'), Qt::SkipEmptyParts) : QStringList();

    const QList<TKopiaHistoriiZmian> kopie = TdmHistoriaZmian::Kopie(klucz);
    if (kopie.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych historii zmian"));

    m_dane->Close();
    m_dane->CreateDataSet();
    for (const TKopiaHistoriiZmian& kopia : kopie) {
        m_dane->Append();
        m_dane->FieldByName(QStringLiteral("Kiedy")).SetAsDateTime(kopia.Kiedy);
        m_dane->FieldByName(QStringLiteral("Kto")).SetAsInteger(kopia.Kto);
        m_dane->FieldByName(QStringLiteral("OpisKto")).SetAsString(OpisOsobyKlucza(kopia.Kto));
        TKvnParamList zapis(kopia.Dane);
        for (const QString& sekcja : ukryte)
            zapis.DelSection(sekcja.trimmed());
        m_dane->FieldByName(QStringLiteral("Dane")).SetAsString(zapis.ParamText());
        if (!m_kalkulacyjne) {
            // A memo record keeps its multi-line texts as M (one line with breaks), U and V fields.
            const bool memoPole =
                field->DataType() == KvnFieldType::Memo ||
                (wiazanie && QStringLiteral("MUV").contains(wiazanie->FieldType.left(1).toUpper()) &&
                 !wiazanie->FieldType.isEmpty());
            QString wartosc;
            if (wiazanie) {
                const TKvnParamList rekord(zapis.ReadAsMemo(FNazwaPliku + QLatin1Char('.') + kolumnaMemo));
                if (memoPole) {
                    wartosc = rekord.ReadAsMemo(wiazanie->SectionName + QLatin1Char('.') + wiazanie->KeyName);
                    if (wartosc.isEmpty())
                        wartosc = rekord.ReadAsString(wiazanie->SectionName, wiazanie->KeyName)
                                      .replace(QStringLiteral("<br/>"), QStringLiteral("\r\n"));
                } else {
                    wartosc = rekord.ReadAsString(wiazanie->SectionName, wiazanie->KeyName);
                }
            } else if (memoPole) {
                wartosc = zapis.ReadAsMemo(FNazwaPliku + QLatin1Char('.') + field->FieldName());
            } else {
                wartosc = zapis.ReadAsString(FNazwaPliku, field->FieldName());
            }
            if (!slownik.isEmpty())
                wartosc = SlownikWartosc(slownik, wartosc);
            m_dane->FieldByName(QStringLiteral("Pole")).SetAsString(wartosc);
            m_dane->FieldByName(QStringLiteral("SkrotPola"))
                .SetAsString(memoPole ? JoinLines(wartosc, QStringLiteral(" ")) : wartosc);
        }
        m_dane->Post();
    }
    m_dane->MergeChangeLog();
    m_dane->First();
    FillGrid();
}

void TdlgHistoriaZmian::FillGrid() {
    grdDane->clear();
    const KvnBookmark mark = m_dane->GetBookmark();
    for (m_dane->First(); !m_dane->Eof(); m_dane->Next()) {
        auto* item = new QTreeWidgetItem(grdDane);
        item->setText(0, m_dane->FieldByName(QStringLiteral("Kiedy")).AsDateTime().toString(kFormatKiedy));
        item->setText(1, m_dane->FieldByName(QStringLiteral("OpisKto")).AsString());
        item->setText(2, m_dane->FieldByName(QStringLiteral("SkrotPola")).AsString());
    }
    m_dane->GotoBookmark(mark);
}

QStringList TdlgHistoriaZmian::LinieWydruku() const {
    QStringList lines = {QStringLiteral("--- ") + FNazwaPliku + QStringLiteral(" ---")};
    for (int row = 1; row <= m_dane->RecordCount(); ++row) {
        m_dane->SetRecNo(row);
        lines << QStringLiteral("--> ") +
                     m_dane->FieldByName(QStringLiteral("Kiedy")).AsDateTime().toString(kFormatKiedy) +
                     QStringLiteral(" : ") + m_dane->FieldByName(QStringLiteral("OpisKto")).AsString();
        lines << m_dane->FieldByName(QStringLiteral("Dane"))
                     .AsString()
                     .split(QRegularExpression(QStringLiteral("\r?\n")));
        lines << QString();
    }
    lines << QStringLiteral("--- KONIEC ---");
    return lines;
}

void TdlgHistoriaZmian::acnDrukujExecute() {
    if (!Question(QStringLiteral("Czy drukować historię zmian ?")))
        throw EKvnAbort();
    Drukuj(KvnPrinter::Create()->Device());
}

// Every line stays on the paper: a page ends when the next line would pass its bottom.
void TdlgHistoriaZmian::Drukuj(QPagedPaintDevice& device) {
    const QStringList lines = LinieWydruku();
    KvnLinePrinter printer(device);
    int page = 1;
    printer.Line(QStringLiteral("- strona %1 -").arg(page));
    for (const QString& line : lines) {
        if (printer.PageFull()) {
            printer.NewPage();
            printer.Line(QStringLiteral("- strona %1 -").arg(++page));
        }
        printer.Line(line);
    }
}

void OpenFieldHistoryDialog(KvnField* field, const QString& slownik) {
    QPointer<TdlgHistoriaZmian> dialog;
    ExecuteDialog(dialog, TKontekstHistoriiZmian{field, slownik});
}
