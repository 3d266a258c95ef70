#include "registers/lookups/sKodyMiast.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/dKodyTerytorialne.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>

TskKodyMiast::TskKodyMiast(QWidget* parent)
    : TkvnSeekForm(parent), m_dm(std::make_unique<TdmKodyTerytorialne>()) {
    setWindowTitle(QStringLiteral("Wybór miasta"));
    DataSource->SetDataSet(m_dm->KodyMiast());
    ResultKeyFieldName = QStringLiteral("KOD_MIASTA");

    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    eMiasto = new TKvnEdit(TopPanel);
    eMiasto->setObjectName(QStringLiteral("eMiasto"));
    eMiasto->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        OnKeyDown(sender, key, shift);
    };
    top->insertWidget(0, new QLabel(QStringLiteral("&Miasto"), TopPanel));
    top->insertWidget(1, eMiasto, 1);

    DataList->AddColumn(QStringLiteral("MIASTO"), QStringLiteral("Miasto"));
    DataList->AddColumn(QStringLiteral("KOD_MIASTA"), QStringLiteral("Kod miasta"));
    DataList->AddColumn(QStringLiteral("KOD_GMINY"), QStringLiteral("Kod gminy"));
    DataList->AddColumn(QStringLiteral("OpisKoduTer"), QStringLiteral("Gmina"));

    OpenData(false);
}

TskKodyMiast::~TskKodyMiast() = default;

bool TskKodyMiast::Wybierz(QString& AMiasto, QString& AKodMiasta, QString& AKodGminy) {
    QPointer<TskKodyMiast> okno;
    SeekResultDataSet = nullptr;
    const bool ok = OpenForm(okno, {.Modal = true, .DeleteAfterClose = true});
    KvnDataSet* wynik = SeekResultDataSet.data();
    if (ok && wynik && wynik->Active() && !wynik->IsEmpty()) {
        AMiasto = wynik->FieldByName(QStringLiteral("MIASTO")).AsString().trimmed();
        AKodMiasta = wynik->FieldByName(QStringLiteral("KOD_MIASTA")).AsString().trimmed();
        AKodGminy = wynik->FieldByName(QStringLiteral("KOD_GMINY")).AsString().trimmed();
    }
    ReleaseForm(okno);
    return ok;
}

void TskKodyMiast::OpenData(bool ARefresh) {
    TKvnClientDataSet* miasta = m_dm->KodyMiast();
    if (ARefresh && miasta->Active()) {
        miasta->Refresh();
        return;
    }
    const QString tekst = (SeekText.isEmpty() ? eMiasto->text() : SeekText).trimmed();
    miasta->Close();
    if (tekst.isEmpty()) {
        miasta->QuickExecSQL({QStringLiteral("SELECT * FROM Kody_miast"), QStringLiteral("ORDER BY Miasto")});
        return;
    }
    // The four forms of the typed text go as parameters: with its first letter capitalised, as
    // typed, in capitals, and in capitals against the name in capitals.
    const auto wzor = [](const QString& s) {
        return QVariant(QStringLiteral("%") + TranslatePolish(s, true) + QStringLiteral("%"));
    };
    miasta->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Kody_miast"),
         QStringLiteral("WHERE Miasto LIKE :a OR Miasto LIKE :b OR Miasto LIKE :c"),
         QStringLiteral("  OR UPPER(Miasto) LIKE :d"), QStringLiteral("ORDER BY Miasto")},
        {wzor(CapitalizeFirst(tekst)), wzor(tekst), wzor(tekst.toUpper()), wzor(tekst.toUpper())});
}
