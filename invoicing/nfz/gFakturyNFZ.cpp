#include "invoicing/nfz/gFakturyNFZ.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/nfz/dFakturyNFZ.h"
#include "nfz/bindings/rdz_xbind.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnScrollBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

namespace {

QString Klucz(const QComboBox* c) {
    return c && c->currentIndex() >= 0 ? c->currentData().toString() : QString();
}

int CzescKlucza(const QComboBox* c, int i) {
    return Klucz(c).section(u'/', i, i).toInt();
}

void Wybierz(QComboBox* c, const QString& klucz) {
    const int i = c->findData(klucz);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

TdlgFakturyNFZ::TdlgFakturyNFZ(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Faktury NFZ"));
    auto* forma = new QFormLayout;
    DataLayout()->addLayout(forma);
    const auto combo = [this](const char* nazwa) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nazwa));
        return c;
    };
    const auto check = [this](const char* nazwa, const char* tekst) {
        auto* c = new QCheckBox(QString::fromUtf8(tekst), this);
        c->setObjectName(QString::fromLatin1(nazwa));
        return c;
    };
    const auto label = [this](const char* nazwa, const char* tekst) {
        auto* l = new QLabel(QString::fromUtf8(tekst), this);
        l->setObjectName(QString::fromLatin1(nazwa));
        return l;
    };
    Rok = combo("Rok");
    Miesiac = combo("Miesiac");
    for (int m = 1; m <= 12; ++m)
        Miesiac->addItem(PeriodMonthName(m), m);
    Kapitacja = combo("Kapitacja");
    Kapitacja->addItem(QStringLiteral("Nie"), QStringLiteral("N"));
    Kapitacja->addItem(QStringLiteral("Tak - ilości"), QStringLiteral("T"));
    Kapitacja->addItem(QStringLiteral("Tak - szablon"), QStringLiteral("D"));
    TransportPOZ = combo("TransportPOZ");
    TransportPOZ->addItem(QStringLiteral("Nie"), QStringLiteral("N"));
    TransportPOZ->addItem(QStringLiteral("Tak"), QStringLiteral("T"));
    cbxRyczalt = check("cbxRyczalt", "Tylko produkty rozliczane ryczałtem");
    cbxReczna = check("cbxReczna", "Pusta f-ra do uzupełnienia ręcznego");
    cbxFktUzupelniajaca = check("cbxFktUzupelniajaca", "F-ra uzupełniająca");
    OstatniaWersja = check("OstatniaWersja", "Ostatnie wersje umów");
    OstatniaWersja->setChecked(true);
    Umowa = combo("Umowa");
    SzablonRachunku = combo("SzablonRachunku");
    SzablonTransportu = combo("SzablonTransportu");
    PlikRozliczenia = combo("PlikRozliczenia");
    OpisPoprPlikuRozliczenia = label("OpisPoprPlikuRozliczenia", " ");
    LOryginal = label("LOryginal", "Oryginał");
    OpisFakturyOrg = label("OpisFakturyOrg", "");
    lblSzablon = label("lblSzablon", "Szablon rachunku");
    lblPlik = label("lblPlik", "Plik rozliczenia");
    lblTransport = label("lblTransport", "Transport POZ");
    Klasyfikacja1 = combo("Klasyfikacja1");
    Klasyfikacja2 = combo("Klasyfikacja2");
    Klasyfikacja3 = combo("Klasyfikacja3");
    RodzajFaktury = combo("RodzajFaktury");
    StawkaVat = combo("StawkaVat");
    JednMiary = combo("JednMiary");
    JednMiary->setEditable(true);
    PKWiU = new QLineEdit(QStringLiteral("86"), this);
    PKWiU->setObjectName(QStringLiteral("PKWiU"));

    forma->addRow(QStringLiteral("Rok"), Rok);
    forma->addRow(QStringLiteral("Miesiąc"), Miesiac);
    forma->addRow(QStringLiteral("Kapitacja"), Kapitacja);
    forma->addRow(cbxRyczalt);
    forma->addRow(lblTransport, TransportPOZ);
    forma->addRow(cbxReczna);
    forma->addRow(cbxFktUzupelniajaca);
    forma->addRow(OstatniaWersja);
    forma->addRow(QStringLiteral("Umowa"), Umowa);
    forma->addRow(lblSzablon, SzablonRachunku);
    forma->addRow(QString(), SzablonTransportu);
    forma->addRow(lblPlik, PlikRozliczenia);
    forma->addRow(OpisPoprPlikuRozliczenia);
    forma->addRow(LOryginal, OpisFakturyOrg);
    forma->addRow(QStringLiteral("Klasyfikacja 1"), Klasyfikacja1);
    forma->addRow(QStringLiteral("Klasyfikacja 2"), Klasyfikacja2);
    forma->addRow(QStringLiteral("Klasyfikacja 3"), Klasyfikacja3);
    forma->addRow(QStringLiteral("Rodzaj faktury"), RodzajFaktury);
    forma->addRow(QStringLiteral("Stawka VAT"), StawkaVat);
    forma->addRow(QStringLiteral("PKWiU"), PKWiU);
    forma->addRow(QStringLiteral("Jedn. miary"), JednMiary);

    TKvnActionList* list = ActionList();
    acnUtworz = new TKvnDBAction(list, QStringLiteral("Utwórz"));
    acnUtworz->setObjectName(QStringLiteral("acnUtworz"));
    acnUtworz->SetActionStates(QStringLiteral("[FORM]\nDATA_EXISTS\n"));
    acnUtworz->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy utworzyć fakturę ?")))
            throw EKvnAbort();
    };
    acnUtworz->InsideTransaction = [this](QObject*) { Utworz(); };
    acnUtworz->AfterCommit = [this](QObject*) { accept(); };
    acnUtworz->AfterRollback = [this](QObject*) {
        // Nothing of the new document remains: the modules leave it too.
        if (FdmSprzedazZakupy)
            FdmSprzedazZakupy->SpecyfikacjaFakturyWyczysc();
        if (FdmDokumentyKsiegowe)
            FdmDokumentyKsiegowe->DokumentyWyczysc();
    };
    btnOK()->setText(QStringLiteral("Utwórz"));
    btnOK()->SetKvnAction(acnUtworz);
    list->OnKvnTestForm = [this] { TestujStany(); };

    const auto zmiana = [this](auto&& krok) {
        return [this, krok] {
            if (!m_blokada)
                krok();
        };
    };
    connect(Rok, &QComboBox::currentIndexChanged, this, zmiana([this] {
                FRokRozl = Rok->currentData().toInt();
                WypelnijUmowy(true);
                WypelnijPlikiRozliczenia();
            }));
    connect(Miesiac, &QComboBox::currentIndexChanged, this, zmiana([this] {
                FMiesiacRozl = Miesiac->currentData().toInt();
                WypelnijUmowy(true);
                WypelnijPlikiRozliczenia();
            }));
    connect(OstatniaWersja, &QCheckBox::toggled, this, zmiana([this] { WypelnijUmowy(true); }));
    for (QComboBox* c : {Kapitacja, TransportPOZ})
        connect(c, &QComboBox::currentIndexChanged, this, zmiana([this] { KapitacjaChange(); }));
    for (QCheckBox* c : {cbxRyczalt, cbxReczna, cbxFktUzupelniajaca})
        connect(c, &QCheckBox::toggled, this, zmiana([this] { KapitacjaChange(); }));
    connect(Umowa, &QComboBox::currentIndexChanged, this, zmiana([this] { UmowaChange(); }));
    connect(SzablonRachunku, &QComboBox::currentIndexChanged, this,
            zmiana([this] { SzablonChange(SzablonRachunku); }));
    connect(SzablonTransportu, &QComboBox::currentIndexChanged, this,
            zmiana([this] { SzablonChange(SzablonTransportu); }));
    connect(PlikRozliczenia, &QComboBox::currentIndexChanged, this,
            zmiana([this] { PlikRozliczeniaChange(); }));
}

TdlgFakturyNFZ::~TdlgFakturyNFZ() = default;

QString TdlgFakturyNFZ::KodKapitacji() const {
    return Klucz(Kapitacja);
}

bool TdlgFakturyNFZ::Transport() const {
    return Klucz(TransportPOZ) == u"T";
}

QString TdlgFakturyNFZ::NumerUmowy() const {
    return Umowa->currentIndex() >= 0 ? Umowa->currentText().section(u'.', 0, 0) : QString();
}

TKontekstFakturNFZ TKontekstFakturNFZ::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<IOknoFakturNFZ*>(AParam), AArgs.ArgsAsInteger(0), AArgs.ArgsAsInteger(1),
            AArgs.ArgsAsInteger(2)};
}

void TdlgFakturyNFZ::Install() {
    TdlgDialogs::Install();
    const TKontekstFakturNFZ& kontekst = Kontekst<TKontekstFakturNFZ>();
    FFaktury = kontekst.Faktury;
    if (!FFaktury)
        throw EKvnError(QStringLiteral("Brak okna faktur"));
    FdmDokumentyKsiegowe = FFaktury->dmDokumentyKsiegoweOkna();
    FdmSprzedazZakupy = FFaktury->dmSprzedazZakupyOkna();
    FRok = FRokRozl = kontekst.Rok;
    FMiesiac = FMiesiacRozl = kontekst.Miesiac;
    FOrygKor = kontekst.Rodzaj == 2 ? 2 : 1;
    setWindowTitle((Korekta() ? QStringLiteral("Korekty faktur NFZ - ") : QStringLiteral("Faktury NFZ - ")) +
                   QString::number(FRok) + u' ' + PeriodMonthName(FMiesiac));
    {
        m_blokada = true;
        const auto odblokuj = qScopeGuard([this] { m_blokada = false; });
        Rok->clear();
        for (int r = FRok - 5; r <= FRok + 1; ++r)
            Rok->addItem(QString::number(r), r);
        Wybierz(Rok, QString::number(FRok));
        Miesiac->setCurrentIndex(Miesiac->findData(FMiesiac));
        Kapitacja->setCurrentIndex(0);
        TransportPOZ->setCurrentIndex(0);
        StawkaVat->clear();
        const QString sekcja = QString::number(FRok) + QStringLiteral(":ProcentyVat");
        if (TKvnProgram* program = TKvnProgram::Current(); program && program->Params.IsSection(sekcja))
            for (const QString& linia : program->Params.GetSection(sekcja))
                if (const QString k = linia.section(u'=', 0, 0).trimmed(); !k.isEmpty())
                    StawkaVat->addItem(k, k);
        if (StawkaVat->findData(QStringLiteral("E")) < 0)
            StawkaVat->addItem(QStringLiteral("E"), QStringLiteral("E"));
        Wybierz(StawkaVat, QStringLiteral("E"));
        TOpisDefDokksiegowego* opis = FdmDokumentyKsiegowe->OpisDefDokksiegowego();
        WypelnijKlasyfikacje(Klasyfikacja1, opis ? opis->Klasyfikacja1 : 0);
        WypelnijKlasyfikacje(Klasyfikacja2, opis ? opis->Klasyfikacja2 : 0);
        WypelnijKlasyfikacje(Klasyfikacja3, opis ? opis->Klasyfikacja3 : 0);
        RodzajFaktury->clear();
        if (opis && opis->Dane.IsSection(QStringLiteral("RodzajeFaktur")))
            for (const QString& linia : opis->Dane.GetSection(QStringLiteral("RodzajeFaktur")))
                if (!linia.trimmed().isEmpty())
                    RodzajFaktury->addItem(linia, linia.section(u'=', 0, 0).trimmed());
        RodzajFaktury->setCurrentIndex(-1);
    }
    vOryginal = vOrgSzablon = FSzablon = vKluczOrg = 0;
    FTypRach = 1;
    FUmowaUgody.clear();
    FListaSzablonowOrg.clear();
    FPlikDlaUmowy = false;
    WypelnijUmowy(true);
    WypelnijPlikiRozliczenia();
    TestujStany();
}

void TdlgFakturyNFZ::showEvent(QShowEvent* event) {
    TdlgDialogs::showEvent(event);
    if (Installed && FFaktury)
        WypelnijPlikiRozliczenia();
}

// The entries of the chart's dictionary of the number, each as its number "=" its name; none
// chosen, so that the header keeps its own classification until the user picks one.
void TdlgFakturyNFZ::WypelnijKlasyfikacje(QComboBox* ABox, int ASlownik) {
    ABox->clear();
    TPlanKont* plan = FdmDokumentyKsiegowe->PlanKont();
    if (plan && ASlownik > 0)
        for (const TPodrzednyKonta& slownik : plan->Slowniki())
            if (slownik.Opis && slownik.Opis->Klucz == ASlownik)
                for (const TPodrzednyKonta& wpis : slownik.Opis->Podrzedne)
                    ABox->addItem(wpis.Symbol + u'=' + (wpis.Opis ? wpis.Opis->Nazwa : QString()),
                                  wpis.Symbol);
    ABox->setCurrentIndex(-1);
}

void TdlgFakturyNFZ::WypelnijUmowy(bool AZKontraktem) {
    const QString kap = KodKapitacji();
    const std::vector<TUmowaDoFakturyNFZ> umowy = TdmFakturyNFZ::Umowy(FRokRozl, OstatniaWersja->isChecked());
    const bool kazda = kap == u"T" || (kap == u"N" && (cbxRyczalt->isChecked() || cbxReczna->isChecked())) ||
                       cbxFktUzupelniajaca->isChecked();
    m_blokada = true;
    {
        const auto odblokuj = qScopeGuard([this] { m_blokada = false; });
        Umowa->clear();
        for (const TUmowaDoFakturyNFZ& umowa : umowy) {
            const int klucz = umowa.Klucz;
            bool oferuj = kazda;
            const auto maSzablon = [&](TRozliczenieNFZ z) {
                return TdmFakturyNFZ::JestSzablonBezDokumentu(z, Korekta(), klucz, FMiesiacRozl);
            };
            if (!oferuj) {
                if (kap == u"D")
                    oferuj = maSzablon(TRozliczenieNFZ::Deklaracje);
                else if (Transport())
                    oferuj = maSzablon(TRozliczenieNFZ::TransportPOZ);
                else
                    oferuj = maSzablon(TRozliczenieNFZ::Swiadczenia) || maSzablon(TRozliczenieNFZ::Simp);
            }
            if (!oferuj)
                continue;
            const QString& rodzaj = umowa.RodzajSwiadczenia;
            Umowa->addItem(umowa.Numer + u'.' + QString::number(umowa.Aneks) + QStringLiteral(" : ") +
                               PodmiotParams(FdmDokumentyKsiegowe->Podmiot())
                                   .ReadAsString(QStringLiteral("RodzajeUmowNFZ"), rodzaj, rodzaj),
                           QString::number(klucz) + u'/' + QString::number(umowa.Aneks));
        }
        if (Umowa->count() > 0)
            Umowa->setCurrentIndex(0);
    }
    if (AZKontraktem) {
        if (Umowa->count() > 0)
            UmowaChange();
        else
            SzablonRachunku->clear();
    }
}

void TdlgFakturyNFZ::KapitacjaChange() {
    WypelnijUmowy(false);
    if (KodKapitacji() == u"T") {
        m_blokada = true;
        SzablonRachunku->clear();
        SzablonTransportu->clear();
        m_blokada = false;
        if (Umowa->currentIndex() >= 0)
            UmowaChange();
        if (PlikRozliczenia->currentIndex() >= 0)
            PlikRozliczeniaChange();
    } else if (Umowa->currentIndex() >= 0) {
        UmowaChange();
    }
}

void TdlgFakturyNFZ::DokumentDoKorekty(int AKlucz, const QString& AOpis) {
    OpisFakturyOrg->setText(AKlucz > 0 ? TdmFakturyNFZ::NumerDokumentu(AKlucz) + AOpis
                                       : QStringLiteral("Brak faktury"));
    vOryginal = AKlucz;
}

void TdlgFakturyNFZ::UmowaChange() {
    OpisFakturyOrg->clear();
    m_blokada = true;
    SzablonRachunku->clear();
    SzablonTransportu->clear();
    m_blokada = false;
    FUmowa = FAneks = 0;
    const QString kap = KodKapitacji();
    if (Umowa->currentIndex() >= 0) {
        FUmowa = CzescKlucza(Umowa, 0);
        FAneks = CzescKlucza(Umowa, 1);
        QComboBox* lista = Transport() ? SzablonTransportu : SzablonRachunku;
        const auto dodaj = [&](TRozliczenieNFZ z) {
            for (const TSzablonRachunkuNFZ& r :
                 TdmFakturyNFZ::SzablonyBezDokumentu(z, Korekta(), FUmowa, FMiesiacRozl)) {
                const QString typ = r.TypRach.isEmpty() ? QStringLiteral("1") : r.TypRach;
                const QString klucz =
                    QString::number(r.Szablon) + u'/' + typ + u'/' + QString::number(r.SzablonKor);
                if (z != TRozliczenieNFZ::TransportPOZ)
                    FUmowaUgody = r.AneksUgodowy;
                if (lista->findData(klucz) >= 0)
                    continue;
                QString tekst = QString::number(r.Szablon) + QStringLiteral("; typ rachunku : ") + typ;
                if (Korekta())
                    tekst += QStringLiteral(" (org.: ") + QString::number(r.SzablonKor) +
                             QStringLiteral(")") + QStringLiteral(" m-c: ") + PeriodMonthName(r.Miesiac);
                lista->addItem(tekst, klucz);
            }
        };
        m_blokada = true;
        if (kap == u"N" && !Transport()) {
            dodaj(TRozliczenieNFZ::Swiadczenia);
            dodaj(TRozliczenieNFZ::Simp);
        } else if (kap == u"N") {
            dodaj(TRozliczenieNFZ::TransportPOZ);
        } else if (kap == u"D") {
            dodaj(TRozliczenieNFZ::Deklaracje);
        }
        m_blokada = false;
        FSzablon = FTypRach = 0;
        const bool reczne = cbxRyczalt->isChecked() || cbxReczna->isChecked();
        if (lista->count() > 0 || reczne) {
            if (!reczne && lista->count() > 0) {
                m_blokada = true;
                lista->setCurrentIndex(0);
                m_blokada = false;
                FSzablon = CzescKlucza(lista, 0);
                FTypRach = CzescKlucza(lista, 1);
            }
            if (Korekta()) {
                vOrgSzablon = lista->currentIndex() >= 0 ? CzescKlucza(lista, 2) : 0;
                const std::optional<TDokumentNFZ> d =
                    cbxRyczalt->isChecked() ? TdmFakturyNFZ::RyczaltBezKorekty(FUmowa, FRokRozl, FMiesiacRozl)
                                            : TdmFakturyNFZ::PierwszyDokumentSzablonu(vOrgSzablon);
                if (d) {
                    const int klucz = d->Klucz;
                    DokumentDoKorekty(klucz,
                                      QStringLiteral("(rachunek: ") + d->SzablonTekst + QStringLiteral(")"));
                    FListaSzablonowOrg.clear();
                    for (const TDokumentNFZ& k : TdmFakturyNFZ::KorektyDokumentu(klucz)) {
                        FListaSzablonowOrg +=
                            (FListaSzablonowOrg.isEmpty() ? QString() : QStringLiteral(", ")) +
                            QString::number(k.Szablon);
                        vOryginal = k.Klucz;
                    }
                    if (FListaSzablonowOrg.isEmpty())
                        FListaSzablonowOrg = QString::number(vOrgSzablon);
                } else {
                    DokumentDoKorekty(0, {});
                }
            } else {
                vOrgSzablon = vOryginal = 0;
            }
        } else if (Korekta() && kap == u"T") {
            if (const std::optional<TDokumentNFZ> d = TdmFakturyNFZ::DokumentKapitacji(FUmowa))
                DokumentDoKorekty(d->Klucz,
                                  QStringLiteral("(plik rozl.: ") + d->SzablonTekst + QStringLiteral(")"));
            else
                DokumentDoKorekty(0, {});
        } else {
            vOrgSzablon = vOryginal = 0;
        }
    }
    if (cbxFktUzupelniajaca->isChecked())
        WczytajLimityNaProdukt();
    if (kap == u"T" && PlikRozliczenia->currentIndex() >= 0)
        PlikRozliczeniaChange();
    else if ((kap == u"N" || kap == u"D") && SzablonRachunku->currentIndex() >= 0 && !Transport())
        SzablonChange(SzablonRachunku);
    else if (kap == u"N" && SzablonTransportu->currentIndex() >= 0 && Transport())
        SzablonChange(SzablonTransportu);
}

void TdlgFakturyNFZ::WczytajLimityNaProdukt() {
    LimityNaProdukt = TdmFakturyNFZ::LimityNaProdukt(FUmowa, FAneks, FMiesiacRozl, FRokRozl);
}

void TdlgFakturyNFZ::SzablonChange(QComboBox* ALista) {
    OpisFakturyOrg->clear();
    FSzablon = CzescKlucza(ALista, 0);
    FTypRach = CzescKlucza(ALista, 1);
    if (!Korekta() || ALista->currentIndex() < 0) {
        vOryginal = vOrgSzablon = 0;
        return;
    }
    vOrgSzablon = CzescKlucza(ALista, 2);
    FListaSzablonowOrg = QString::number(vOrgSzablon);
    const std::optional<TDokumentNFZ> k = TdmFakturyNFZ::PierwszyDokumentSzablonu(vOrgSzablon);
    vKluczOrg = k ? k->Klucz : 0;
    if (vKluczOrg > 0)
        for (const TDokumentNFZ& l : TdmFakturyNFZ::KorektyDokumentu(vKluczOrg)) {
            FListaSzablonowOrg += QStringLiteral(", ") + QString::number(l.Szablon);
            vOrgSzablon = l.Szablon;
        }
    const std::optional<TDokumentNFZ> d = TdmFakturyNFZ::OstatniDokumentSzablonu(vOrgSzablon);
    DokumentDoKorekty(d ? d->Klucz : 0,
                      QStringLiteral("(rachunek: ") + QString::number(vOrgSzablon) + QStringLiteral(")"));
}

void TdlgFakturyNFZ::WypelnijPlikiRozliczenia() {
    m_blokada = true;
    {
        const auto odblokuj = qScopeGuard([this] { m_blokada = false; });
        PlikRozliczenia->clear();
        for (const TPlikRozliczeniaNFZ& p :
             TdmFakturyNFZ::PlikiRozliczenia(FRokRozl, FMiesiacRozl, Korekta())) {
            const QString plik = p.NazwaPliku.section(u'\\', -1).section(u'/', -1);
            PlikRozliczenia->addItem(plik + QStringLiteral(" (m-c: ") + PeriodMonthName(p.Miesiac) +
                                         QStringLiteral(")"),
                                     QString::number(p.Numer));
        }
        if (PlikRozliczenia->count() > 0)
            PlikRozliczenia->setCurrentIndex(0);
    }
}

void TdlgFakturyNFZ::PlikRozliczeniaChange() {
    FPlikDlaUmowy = false;
    OpisPoprPlikuRozliczenia->setText(QStringLiteral(" "));
    FUmowa = CzescKlucza(Umowa, 0);
    FAneks = CzescKlucza(Umowa, 1);
    if (Umowa->currentIndex() < 0 || PlikRozliczenia->currentIndex() < 0)
        return;
    const QString xml = TdmFakturyNFZ::KomunikatRozliczenia(FRokRozl, FMiesiacRozl, Korekta(),
                                                            CzescKlucza(PlikRozliczenia, 0));
    if (xml.trimmed().isEmpty())
        return;
    XmlDocument dokument = TPozycjeFakturyNFZ::WczytajKomunikat(xml);
    const rdz::TXMLKomunikatRozlDeklaracji root =
        rdz::GetKomunikatRozlDeklaracji(dokument, dokument.Root().NamespaceUri());
    const std::vector<XmlNode> dzieci = root.Node().ChildElements();
    if (dzieci.size() < 2 || dzieci[1].Attribute(QStringLiteral("umowa")) != NumerUmowy()) {
        OpisPoprPlikuRozliczenia->setText(
            QStringLiteral("Wybrany plik nie zawiera rozliczenia deklaracji dla umowy "));
        return;
    }
    FPlikDlaUmowy = true;
    if (!Korekta()) {
        vOryginal = vOrgSzablon = 0;
        return;
    }
    const int rok = dzieci[1].Attribute(QStringLiteral("rok")).toInt();
    const int miesiac = dzieci[1].Attribute(QStringLiteral("miesiac")).toInt();
    if (const std::optional<TDokumentNFZ> d = TdmFakturyNFZ::DokumentKapitacji(FUmowa, rok, miesiac)) {
        vOrgSzablon = d->Klucz;
        DokumentDoKorekty(vOrgSzablon,
                          QStringLiteral(" (rachunek: ") + d->SzablonTekst + QStringLiteral(")"));
        FRokKapitacji = rok;
        FMiesiacKapitacji = miesiac;
    } else {
        DokumentDoKorekty(0, {});
        FRokKapitacji = FMiesiacKapitacji = 0;
    }
}

void TdlgFakturyNFZ::TestujStany() {
    const QString kap = KodKapitacji();
    const bool reczne = cbxRyczalt->isChecked() || cbxReczna->isChecked() || cbxFktUzupelniajaca->isChecked();
    const bool tresc = (FSzablon != 0 && FTypRach != 0 && (kap == u"N" || kap == u"D")) ||
                       (kap == u"T" && FPlikDlaUmowy) || (kap == u"N" && reczne);
    const bool umowa = Umowa->currentIndex() >= 0;
    const bool oryginal =
        !Korekta() || (vOryginal != 0 && (vOrgSzablon != 0 || kap == u"T" || cbxRyczalt->isChecked()));
    SetFormState(QStringLiteral("DATA_EXISTS"), tresc && umowa && oryginal);

    const bool szablony = (kap == u"N" || kap == u"D") && !cbxFktUzupelniajaca->isChecked();
    LOryginal->setVisible(Korekta());
    OpisFakturyOrg->setVisible(Korekta());
    lblSzablon->setVisible(szablony);
    SzablonRachunku->setVisible(szablony && !Transport());
    SzablonTransportu->setVisible((kap == u"N" || kap == u"D") && Transport());
    lblPlik->setVisible(kap == u"T");
    PlikRozliczenia->setVisible(kap == u"T");
    OpisPoprPlikuRozliczenia->setVisible(kap == u"T");
    lblTransport->setVisible(kap == u"N");
    TransportPOZ->setVisible(kap == u"N");
    cbxReczna->setVisible(!Korekta());
    cbxFktUzupelniajaca->setVisible(!Korekta());
}

std::pair<int, int> TdlgFakturyNFZ::OkresRozliczenia() const {
    const QString kap = KodKapitacji();
    if (Korekta() && kap == u"T")
        return {FRokKapitacji, FMiesiacKapitacji};
    if (cbxFktUzupelniajaca->isChecked())
        return {Rok->currentData().toInt(), Miesiac->currentData().toInt()};
    if (FSzablon > 0) {
        const TRozliczenieNFZ zrodlo = kap == u"D"   ? TRozliczenieNFZ::Deklaracje
                                       : Transport() ? TRozliczenieNFZ::TransportPOZ
                                                     : TRozliczenieNFZ::Swiadczenia;
        if (const auto okres = TdmFakturyNFZ::OkresSzablonu(zrodlo, FSzablon))
            return *okres;
    }
    return {FRokRozl, FMiesiacRozl};
}

TArgumentyPozycjiNFZ TdlgFakturyNFZ::Argumenty(int ARok, int AMiesiac) const {
    TArgumentyPozycjiNFZ a;
    a.Umowa = FUmowa;
    a.Aneks = FAneks;
    a.Rok = ARok;
    a.Miesiac = AMiesiac;
    a.JednMiary = JednMiary->currentText();
    a.Pkwiu = PKWiU->text();
    a.StawkaVat = Klucz(StawkaVat);
    return a;
}

void TdlgFakturyNFZ::Utworz() {
    TdmDokumentyKsiegowe& dk = *FdmDokumentyKsiegowe;
    TdmSprzedazZakupy& dm = *FdmSprzedazZakupy;
    const QString numerUmowy = NumerUmowy();
    const QString kap = KodKapitacji();
    sbxData()->setEnabled(false);
    btnOK()->setEnabled(false);
    btnCancel()->setEnabled(false);
    dk.FakturaNFZ = true;
    const auto przywroc = qScopeGuard([&] {
        sbxData()->setEnabled(true);
        btnOK()->setEnabled(true);
        btnCancel()->setEnabled(true);
        dk.FakturaNFZ = false;
    });
    const auto [rokRozl, miesiacRozl] = OkresRozliczenia();
    if (PeriodFirstDay(rokRozl, miesiacRozl) > PeriodFirstDay(dk.Rok(), dk.Miesiac()))
        throw EKvnError(QStringLiteral("Okres księgowy wcześniejszy od okresu rozliczeniowego NFZ"));
    if (!Korekta()) {
        const QDate d = dk.Data_sprzed().date();
        if (d < PeriodFirstDay(dk.Rok(), dk.Miesiac()) || d > PeriodLastDay(dk.Rok(), dk.Miesiac()))
            dk.UstawDateSprzed();
    }
    // The header.
    dk.SetKluczDokumentu(0);
    TKvnClientDataSet& h = *dk.DokumentyKsiegowe();
    const auto pole = [&h](const char* n) -> KvnField& { return h.FieldByName(QString::fromLatin1(n)); };
    pole("TYPDOTYCZY").SetAsString(QStringLiteral("K"));
    pole("FIRMA").SetAsInteger(PodmiotVariables(dk.Podmiot())
                                   .ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("OddzialNFZ"), 0));
    if (Korekta() && vOryginal > 0) {
        const std::optional<QVariant> dataSprzedazy = TdmFakturyNFZ::DataSprzedazy(vOryginal);
        pole("VATKOREKTA").SetAsString(QStringLiteral("T"));
        if (dataSprzedazy)
            pole("DATA_SPRZ").SetAsVariant(*dataSprzedazy);
        pole("VATORYGSYMBOL").SetAsString(TdmFakturyNFZ::NumerDokumentu(vOryginal));
        pole("VATORYGKLUCZ").SetAsInteger(vOryginal);
    }
    const int numerPliku = kap == u"T" ? CzescKlucza(PlikRozliczenia, 0) : 0;
    pole("OPIS").SetAsString(
        numerPliku > 0 ? numerUmowy + QStringLiteral(", szbl. ") + QString::number(numerPliku) : numerUmowy);
    pole("UMOWA_NFZ").SetAsInteger(FUmowa);
    pole("ANEKS_UGODOWY").SetAsString(FUmowaUgody);
    pole("ROK_ROZL_NFZ").SetAsInteger(rokRozl);
    pole("MIESIAC_ROZL_NFZ").SetAsInteger(miesiacRozl);
    if (cbxFktUzupelniajaca->isChecked()) {
        pole("TYP_RACH_NFZ").SetAsString(QStringLiteral("11"));
    } else if (kap == u"N" || kap == u"D") {
        pole("SZABLON_RACH_NFZ").SetAsInteger(FSzablon);
        pole("TYP_RACH_NFZ").SetAsString(QString::number(FTypRach));
    } else {
        pole("SZABLON_RACH_NFZ").SetAsInteger(numerPliku);
    }
    if (cbxRyczalt->isChecked() || cbxReczna->isChecked())
        pole("TYP_RACH_NFZ").SetAsString(rokRozl > 2012 ? QStringLiteral("11") : QStringLiteral("1"));
    pole("KAPITACJA")
        .SetAsString(kap == u"D"               ? QStringLiteral("T")
                     : Transport()             ? QStringLiteral("P")
                     : cbxRyczalt->isChecked() ? QStringLiteral("R")
                     : cbxReczna->isChecked()  ? QStringLiteral("N")
                                               : kap);
    pole("ODDZIAL_NFZ").SetAsString(PadLeft(TdmFakturyNFZ::KodPlatnika(FUmowa, FAneks), 2, u'0'));
    for (auto [box, nazwa] :
         {std::pair{Klasyfikacja1, "KLASYFIKACJA1"}, std::pair{Klasyfikacja2, "KLASYFIKACJA2"},
          std::pair{Klasyfikacja3, "KLASYFIKACJA3"}})
        if (box->currentIndex() >= 0)
            pole(nazwa).SetAsInteger(Klucz(box).toInt());
    if (RodzajFaktury->currentIndex() >= 0)
        pole("RODZAJDOK").SetAsString(Klucz(RodzajFaktury));
    dk.DokumentyZapisz();
    DoEdycji(h);
    FFaktury->PodlaczDaneKontrahenta();
    dk.DokumentyZapisz();
    const int dokument = dk.KluczDokumentu();

    // The lines.
    dm.SpecyfikacjaFakturyOtworz(dokument, true);
    TPozycjeFakturyNFZ budowa(dm);
    const TArgumentyPozycjiNFZ a = Argumenty(rokRozl, miesiacRozl);
    const QString szablon = QString::number(FSzablon);
    const auto zPliku = [&](int ARok, int AMiesiac) {
        if (budowa.PozycjeZPlikuRozliczenia(numerUmowy, Argumenty(ARok, AMiesiac), numerPliku, FRok) == 0)
            throw EKvnError(QStringLiteral("Wybrany plik rozliczenia nie daje pozycji faktury"));
    };
    QString przyczyna;
    if (!Korekta()) {
        if (kap == u"T") {
            zPliku(rokRozl, miesiacRozl);
        } else if (kap == u"D" ||
                   (kap == u"N" && !cbxRyczalt->isChecked() && !cbxReczna->isChecked() && Transport())) {
            budowa.PozycjeZRozliczeniaDeklaracji(a, {FSzablon});
            budowa.PozycjeZRozliczeniaTransportu(a, {FSzablon});
        } else if (cbxRyczalt->isChecked()) {
            budowa.PozycjeRyczaltowe(a);
        } else if (cbxReczna->isChecked()) {
            if (cbxFktUzupelniajaca->isChecked())
                budowa.PozycjeUzupelniajace(a, LimityNaProdukt);
        } else if (cbxFktUzupelniajaca->isChecked()) {
            budowa.PozycjeUzupelniajace(a, LimityNaProdukt);
        } else {
            budowa.PozycjeZRozliczeniaSwiadczen(a, {FSzablon});
        }
    } else {
        dm.KopiujSpecyfikacjeFaktury(false, false, true);
        dm.SpecyfikacjaFakturyOtworz(dokument, true);
        const QString lista = FListaSzablonowOrg + QStringLiteral(", ") + szablon;
        if (kap == u"T") {
            // The chosen message by its number, whatever period the register keeps it under.
            zPliku(rokRozl, miesiacRozl);
        } else if (kap == u"D") {
            budowa.PozycjeZRozliczeniaDeklaracji(a, TPozycjeFakturyNFZ::ListaSzablonow(lista));
            budowa.PozycjeZRozliczeniaTransportu(a, TPozycjeFakturyNFZ::ListaSzablonow(lista));
            przyczyna = TPozycjeFakturyNFZ::OpisPrzyczynKorekty(FSzablon, u'D');
        } else if (cbxRyczalt->isChecked() || cbxReczna->isChecked()) {
            budowa.PozycjeRyczaltowe(a);
        } else if (Transport()) {
            budowa.PozycjeZRozliczeniaDeklaracji(
                a, TPozycjeFakturyNFZ::ListaSzablonow(QString::number(vOrgSzablon) + QStringLiteral(", ") +
                                                      szablon));
            budowa.PozycjeZRozliczeniaTransportu(a, TPozycjeFakturyNFZ::ListaSzablonow(lista));
        } else {
            budowa.PozycjeZRozliczeniaSwiadczen(a, TPozycjeFakturyNFZ::ListaSzablonow(lista));
            przyczyna = TPozycjeFakturyNFZ::OpisPrzyczynKorekty(FSzablon, u'S');
        }
        DoEdycji(h);
        if (!przyczyna.isEmpty())
            pole("NFZ_PRZYCZYNA_KOREKTY").SetAsString(przyczyna);
        const int obecny = Liczba(h, "VATORYGKLUCZ");
        const int cel = vKluczOrg != 0 && vKluczOrg != obecny   ? vKluczOrg
                        : vOryginal != 0 && vOryginal != obecny ? vOryginal
                                                                : 0;
        // The symbol first: a typed symbol lets go of the key.
        if (cel != 0) {
            pole("VATORYGSYMBOL").SetAsString(TdmFakturyNFZ::NumerDokumentu(cel));
            pole("VATORYGKLUCZ").SetAsInteger(cel);
        }
        dk.DokumentyZapisz();
    }
    FFaktury->DekretacjaDokumentu();
}
