#include "registers/lookups/sKodyMiast.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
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
    if (ok && MaWiersz(wynik)) {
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
    m_dm->KodyMiastOtworz((SeekText.isEmpty() ? eMiasto->text() : SeekText).trimmed());
}
