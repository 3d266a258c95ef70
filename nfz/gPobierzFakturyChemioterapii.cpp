#include "nfz/gPobierzFakturyChemioterapii.h"

#include "clinic/dSwiadczeniaPacjentaUnit.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "nfz/dPobierzFakturyChemioterapii.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kIlosc = QStringLiteral("ILOSC_SUBST_CZ");

// "### ### ##0.#": thousands apart, one decimal.
QString Jednostki(double value) {
    QLocale pl(QLocale::Polish, QLocale::Poland);
    return pl.toString(value, 'f', 1);
}

} // namespace

TdlgPobierzFakturyChemioterapii::TdlgPobierzFakturyChemioterapii(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Pobranie produktu leczniczego i listy faktur zakupu"));
    btnOK()->setText(QStringLiteral("Pobierz"));
    dsFaktury = new KvnDataSource(this);
    dsFaktury->setObjectName(QStringLiteral("dsFaktury"));

    auto* pola = new QFormLayout();
    m_produkty = new TKvnComboBox(this);
    m_produkty->setObjectName(QStringLiteral("WykazProduktow"));
    m_produkty->SetShowType(stName);
    pola->addRow(QStringLiteral("Produkt leczniczy"), m_produkty);
    m_podano = new QLineEdit(this);
    m_podano->setObjectName(QStringLiteral("Podano"));
    m_podano->setReadOnly(true);
    pola->addRow(QStringLiteral("Podano"), m_podano);
    m_rozliczono = new QLineEdit(this);
    m_rozliczono->setObjectName(QStringLiteral("Rozliczono"));
    m_rozliczono->setReadOnly(true);
    pola->addRow(QStringLiteral("Rozliczono"), m_rozliczono);
    DataLayout()->addLayout(pola);

    m_siatka = new TKvnDBGrid(this);
    m_siatka->setObjectName(QStringLiteral("Faktury"));
    m_siatka->SetDataSource(dsFaktury);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NrFaktury", "Nr faktury"},
                   {"NrPozycji", "Lp"},
                   {"Seria", "Seria"},
                   {"ILOSC_SUBST_CZ", "Ilość"},
                   {"Ilosc_jm", "Subst.cz."},
                   {"Pozostalo", "Zostało"},
                   {"SprzedajacyNazwa", "Nazwa sprzedawcy"},
                   {"SprzedajacyNIP", "NIP"}};
    for (const auto& k : kolumny)
        m_siatka->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataLayout()->addWidget(m_siatka, 1);

    TKvnActionList* list = ActionList();
    acnOK()->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WORKING\nSADANE\n"));
    acnCancel()->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WORKING\n"));
    actPobierzFaktury = new TKvnAction(list, QStringLiteral("Pobierz faktury"));
    actPobierzFaktury->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WORKING\nJESTPRODUKT\n"));
    actPobierzFaktury->setVisible(false);
    actPobierzFaktury->OnExecute = [this](QObject*) { PobierzFaktury(m_produkty->IValue()); };
    list->OnKvnTestForm = [this] { TestujStany(); };
    m_produkty->OnChange = [this](QObject*) {
        if (m_przygotowany && !m_wypelnianie && m_produkty->IValue() > 0)
            actPobierzFaktury->Execute();
    };
    dsFaktury->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
    resize(760, 420);
}

TdlgPobierzFakturyChemioterapii::~TdlgPobierzFakturyChemioterapii() {
    dsFaktury->SetDataSet(nullptr);
    if (FdmSwiadczeniaPacjenta) {
        KvnField& ilosc = FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie()->FieldByName(kIlosc);
        ilosc.OnValidate = nullptr;
        ilosc.OnChange = nullptr;
    }
}

void TdlgPobierzFakturyChemioterapii::TestujStany() {
    const TKvnClientDataSet* f =
        FdmSwiadczeniaPacjenta ? FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie() : nullptr;
    const bool jest = m_produkty->IValue() > 0;
    SetFormState(QStringLiteral("EDIT"), f && Edytowany(*f));
    SetFormState(QStringLiteral("WORKING"), false);
    SetFormState(QStringLiteral("JESTPRODUKT"), jest);
    SetFormState(QStringLiteral("SADANE"), jest && MaWiersz(f));
}

void TdlgPobierzFakturyChemioterapii::Install() {
    m_przygotowany = false;
    FdmSwiadczeniaPacjenta = Kontekst<TKontekstPobraniaFakturChemioterapii>().Swiadczenia;
    if (!FdmSwiadczeniaPacjenta || !MaWiersz(FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()))
        throw EKvnError(QStringLiteral("Brak świadczenia pacjenta"));
    TKvnClientDataSet& wstepne = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    dsFaktury->SetDataSet(&wstepne);
    wstepne.EmptyDataSet();
    // The quantity typed stays within what the line has free, and the line follows it.
    KvnField& ilosc = wstepne.FieldByName(kIlosc);
    ilosc.OnValidate = [this](KvnField& f) {
        const TWolne w =
            m_wolne.value(Liczba(*FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie(), "POZYCJA_OBROTU"));
        const double wartosc = f.IsNull() ? 0 : f.AsFloat();
        if (!m_wypelnianie && (wartosc < 0 || RoundValue(wartosc - w.Wolne, 4) > 0))
            throw EKvnError(QStringLiteral("Ilość przekracza ilość pozostałą na fakturze"));
    };
    ilosc.OnChange = [this](KvnField&) {
        if (!m_wypelnianie)
            ZmianaIlosci();
    };
    WczytajWydania();
    WybranyProduktChemioterapii = 0;
    m_wypelnianie = true;
    if (m_kolejnosc.size() == 1)
        m_produkty->SetIValue(m_kolejnosc.first());
    m_wypelnianie = false;
    if (m_kolejnosc.size() == 1)
        PobierzFaktury(m_kolejnosc.first());
    TdlgDialogs::Install();
    m_przygotowany = true;
    ActionList()->UpdateFormState(true, true);
}

void TdlgPobierzFakturyChemioterapii::ZmianaIlosci() {
    KvnDataSet& d = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    const TWolne w = m_wolne.value(Liczba(d, "POZYCJA_OBROTU"));
    const double ilosc = d.FieldByName(kIlosc).AsFloat();
    m_wypelnianie = true;
    d.FieldByName(QStringLiteral("Ilosc_jm")).SetAsFloat(IloscSubstancjiCzynnej(ilosc, w.JednostekMiary));
    d.FieldByName(QStringLiteral("Pozostalo")).SetAsFloat(RoundValue(w.Wolne - ilosc, 4));
    d.FieldByName(QStringLiteral("AKCEPTACJA")).SetAsBoolean(ilosc > 0);
    m_wypelnianie = false;
}

void TdlgPobierzFakturyChemioterapii::WczytajWydania() {
    const KvnDataSet& s = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const QDate od = Data(s, "DATA_OD").date();
    const QDate doDnia = Data(s, "DATA_DO").date();
    const std::vector<TWydanieChemii> wydania =
        TdmPobierzFakturyChemioterapii::Wydania(Liczba(s, "PACJENT"), Liczba(s, "POBYT"), od, doDnia);
    m_kolejnosc.clear();
    m_listaProduktow.clear();
    QStringList slownik;
    for (const TWydanieChemii& w : wydania) {
        const int produkt = w.Produkt;
        if (m_kolejnosc.isEmpty() || m_kolejnosc.last() != produkt) {
            m_kolejnosc << produkt;
            slownik << QString::number(produkt) + u'=' + w.NazwaHandlowa;
        }
        const double podano = w.Zuzycie != 0 ? w.Dawka / w.Zuzycie * w.Ilosc : 0;
        m_listaProduktow[produkt] << TPozycjaMagazynu{w.WMagazynie, w.Seria,
                                                      std::isfinite(podano) ? podano : 0};
    }
    m_wypelnianie = true;
    m_produkty->SetLocalDictionary(slownik);
    m_produkty->SetValue(QString());
    m_wypelnianie = false;
}

void TdlgPobierzFakturyChemioterapii::PobierzFaktury(int AProdukt) {
    const KvnDataSet& s = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    TKvnClientDataSet& wstepne = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    WybranyProduktChemioterapii = AProdukt;
    const QList<TPozycjaMagazynu> pozycje = m_listaProduktow.value(AProdukt);
    if (Edytowany(wstepne))
        wstepne.Cancel();
    wstepne.EmptyDataSet();
    m_wolne.clear();
    m_pobrano = 0;
    double podano = 0;
    for (const TPozycjaMagazynu& p : pozycje)
        podano = RoundValue(podano + p.Podano, 4);
    const double rozliczono = TdmPobierzFakturyChemioterapii::Rozliczono(
        Liczba(s, "PACJENT"), Liczba(s, "POBYT"), Liczba(s, "ZAKLAD"), AProdukt);
    const double jm = TdmPobierzFakturyChemioterapii::JednostekMiary(AProdukt);
    m_podano->setText(Jednostki(podano * jm));
    m_rozliczono->setText(Jednostki(rozliczono * jm));
    double doRozdzialu = RoundValue(podano - rozliczono, 4);
    for (const TPozycjaMagazynu& p : pozycje) {
        double udzial = std::min(doRozdzialu, p.Podano);
        doRozdzialu = RoundValue(doRozdzialu - udzial, 4);
        if (udzial > 0)
            PrzychodyPozycji(p.WMagazynie, udzial, false);
    }
    wstepne.First();
    ActionList()->UpdateFormState(true, true);
    if (RoundValue(podano - m_pobrano, 4) > 0)
        ShowMsgLines({QStringLiteral("UWAGA"), QStringLiteral("Pobrano mniej niż podano pacjentowi"),
                      QStringLiteral("Prawdopodobnie daty faktur są późniejsze od daty świadczenia")});
}

void TdlgPobierzFakturyChemioterapii::PrzychodyPozycji(int AWMagazynie, double& AUdzial, bool APoMM) {
    const std::vector<TPrzychodChemii> przychody = TdmPobierzFakturyChemioterapii::Przychody(AWMagazynie);
    for (auto it = przychody.begin(); it != przychody.end() && AUdzial > 0; ++it) {
        const TPrzychodChemii& przychod = *it;
        const QString typ = przychod.TypDokum.toUpper();
        if (typ == u"PZ") {
            DodajPozycjeZakupu(przychod, przychod.Seria, AUdzial);
        } else if (typ == u"MM+" && !APoMM) {
            const QList<int> zrodla = TdmPobierzFakturyChemioterapii::ZrodlaPrzesuniecia(
                przychod.DokumentMM, przychod.Produkt, przychod.Pozycja);
            for (auto z = zrodla.begin(); z != zrodla.end() && AUdzial > 0; ++z)
                PrzychodyPozycji(*z, AUdzial, true);
        }
    }
}

void TdlgPobierzFakturyChemioterapii::DodajPozycjeZakupu(const TPrzychodChemii& APrzychod,
                                                         const QString& ASeria, double& AUdzial) {
    const KvnDataSet& s = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const int swiadczenie = Liczba(s, "KLUCZ");
    const int linia = APrzychod.Klucz;
    const double uzyte = TdmPobierzFakturyChemioterapii::UzyteNaInnych(linia, swiadczenie);
    const double wolne = RoundValue(APrzychod.Ilosc - uzyte, 4);
    const QDateTime dokument = APrzychod.DataWyst;
    const QDate koniec = Data(s, "DATA_DO").date();
    if (wolne <= 0 || !dokument.isValid() || (koniec.isValid() && dokument.date() > koniec))
        return;
    TKvnClientDataSet& d = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    if (d.Locate(QStringLiteral("SWIADCZENIE_PACJENTA;POZYCJA_OBROTU"), QVariantList{swiadczenie, linia}))
        return;
    const std::optional<TSprzedawcaChemii> sprzedawca =
        TdmPobierzFakturyChemioterapii::Sprzedawca(APrzychod.Firma);
    const double jm = APrzychod.IloscJMiary;
    const double ilosc = AUdzial >= wolne ? wolne : AUdzial;
    m_wolne.insert(linia, {wolne, jm});
    m_wypelnianie = true;
    auto koniecWypelniania = qScopeGuard([this] { m_wypelnianie = false; });
    d.Append();
    d.FieldByName(QStringLiteral("SWIADCZENIE_PACJENTA")).SetAsInteger(swiadczenie);
    d.FieldByName(QStringLiteral("POZYCJA_OBROTU")).SetAsInteger(linia);
    d.FieldByName(QStringLiteral("Seria")).SetAsString(ASeria);
    d.FieldByName(kIlosc).SetAsFloat(ilosc);
    d.FieldByName(QStringLiteral("Ilosc_jm")).SetAsFloat(IloscSubstancjiCzynnej(ilosc, jm));
    d.FieldByName(QStringLiteral("Pozostalo")).SetAsFloat(RoundValue(wolne - ilosc, 4));
    d.FieldByName(QStringLiteral("SprzedajacyNazwa")).SetAsString(sprzedawca ? sprzedawca->Nazwa : QString());
    d.FieldByName(QStringLiteral("SprzedajacyNIP")).SetAsString(sprzedawca ? sprzedawca->NIP : QString());
    d.FieldByName(QStringLiteral("NrFaktury")).SetAsString(APrzychod.Faktura);
    d.FieldByName(QStringLiteral("NrPozycji")).SetAsInteger(APrzychod.Pozycja.toInt());
    d.FieldByName(QStringLiteral("AKCEPTACJA")).SetAsBoolean(ilosc > 0);
    if (ilosc > 0) {
        d.Post();
        AUdzial = RoundValue(AUdzial - ilosc, 4);
        m_pobrano = RoundValue(m_pobrano + ilosc, 4);
    } else {
        d.Cancel();
    }
}

bool WykonajPobranieFakturChemioterapii(TdmSwiadczeniaPacjenta& ADm) {
    QPointer<TdlgPobierzFakturyChemioterapii> dialog;
    return ExecuteDialog(dialog, TKontekstPobraniaFakturChemioterapii{&ADm}, true);
}
