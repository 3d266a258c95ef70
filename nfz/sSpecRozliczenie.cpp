#include "nfz/sSpecRozliczenie.h"
#include "nfz/dSpecRozliczenie.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QVBoxLayout>

TskSpecRozliczenie::TskSpecRozliczenie(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór specjalnego rozliczenia"));
    ResultKeyFieldName = QStringLiteral("KOD");
    m_kod = new TKvnEdit(TopPanel);
    m_kod->setObjectName(QStringLiteral("Kod"));
    DodajDoPanelu(QStringLiteral("&Kod"), m_kod);
    connect(m_kod, &QLineEdit::textEdited, this,
            [this](const QString& tekst) { RunReported([this, tekst] { KodChange(tekst); }); });
    m_kod->OnKeyDown = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(shift & Qt::ShiftModifier)) {
            DataList->setFocus();
            key = 0;
        }
    };
    m_kod->OnExit = [this](QWidget*) { m_kod->clear(); };
    DataList->AddColumn(QStringLiteral("KOD"), QStringLiteral("Kod"));
    DataList->AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Opis"));

    // The current code's name and coefficients above the list.
    m_nazwa = new QLabel(this);
    m_nazwa->setObjectName(QStringLiteral("NazwaKodu"));
    m_nazwa->setWordWrap(true);
    m_srcWsp = new KvnDataSource(this);
    m_wspolczynniki = new TKvnDBGrid(this);
    m_wspolczynniki->setObjectName(QStringLiteral("Wspolczynniki"));
    m_wspolczynniki->SetDataSource(m_srcWsp);
    m_wspolczynniki->AddColumn(QStringLiteral("WSPOLCZYNNIK"), QStringLiteral("Współczynnik"));
    m_wspolczynniki->SetReadOnly(true);
    m_wspolczynniki->setMaximumHeight(120);
    if (auto* uklad = qobject_cast<QVBoxLayout*>(layout())) {
        const int po = uklad->indexOf(TopPanel) + 1;
        uklad->insertWidget(po, m_nazwa);
        uklad->insertWidget(po + 1, m_wspolczynniki);
    }
    const auto zmiana = DataSource->OnDataChange;
    DataSource->OnDataChange = [this, zmiana](KvnDataSource& source, KvnField* field) {
        if (zmiana)
            zmiana(source, field);
        if (m_przygotowany && !field)
            WczytajWspolczynniki();
    };
}

TskSpecRozliczenie::~TskSpecRozliczenie() {
    DataSource->SetDataSet(nullptr);
    m_srcWsp->SetDataSet(nullptr);
}

TKontekstSpecRozliczenia TKontekstSpecRozliczenia::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    const int dzien = AArgs.ArgsAsInteger(0);
    return {qobject_cast<TdmSwiadczeniaPacjenta*>(AParam), dzien > 0 ? KvnDays::ToDate(dzien) : QDate(),
            AArgs.ArgsAsInteger(1)};
}

void TskSpecRozliczenie::Install() {
    const TKontekstSpecRozliczenia& kontekst = Kontekst<TKontekstSpecRozliczenia>();
    if (!FdmSwiadczeniaPacjenta) {
        FdmSwiadczeniaPacjenta = kontekst.Swiadczenia;
        if (!FdmSwiadczeniaPacjenta)
            throw EKvnError(QStringLiteral("Brak modułu świadczeń pacjenta"));
        DataSource->SetDataSet(FdmSwiadczeniaPacjenta->SpecRozliczenie());
        m_srcWsp->SetDataSet(FdmSwiadczeniaPacjenta->SpecRozliczenieWsp());
    }
    TkvnSeekForm::Install();
    m_data = kontekst.Dzien;
    m_wiek = kontekst.Wiek;
    m_przygotowany = true;
    TKvnClientDataSet& kody = *FdmSwiadczeniaPacjenta->SpecRozliczenie();
    if (kody.Active()) {
        WczytajWspolczynniki();
        return;
    }
    TdmSpecRozliczenie::OtworzKody(kody);
    kody.First();
    WczytajWspolczynniki();
}

void TskSpecRozliczenie::WczytajWspolczynniki() {
    const TKvnClientDataSet& kody = *FdmSwiadczeniaPacjenta->SpecRozliczenie();
    TKvnClientDataSet& wsp = *FdmSwiadczeniaPacjenta->SpecRozliczenieWsp();
    const bool jest = MaWiersz(kody);
    m_nazwa->setText(jest ? Tekst(kody, "NAZWA") : QString());
    TdmSpecRozliczenie::OtworzWspolczynniki(wsp, jest ? Tekst(kody, "KOD") : QString(),
                                            m_data.isValid() ? m_data : QDate::currentDate(), m_wiek);
}

void TskSpecRozliczenie::KodChange(const QString& ATekst) {
    if (ATekst.isEmpty())
        return;
    TKvnClientDataSet& kody = *FdmSwiadczeniaPacjenta->SpecRozliczenie();
    if (kody.Locate(QStringLiteral("KOD"), ATekst,
                    KvnLocateOptions(KvnLocateOption::CaseInsensitive) | KvnLocateOption::PartialKey))
        return;
    throw EKvnError(QStringLiteral("Brak podanego kodu"));
}
