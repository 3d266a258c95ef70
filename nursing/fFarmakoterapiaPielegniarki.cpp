#include "nursing/fFarmakoterapiaPielegniarki.h"

#include "nursing/dLekiOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "hospital/stay/oSzpitala.h"
#include "nursing/gZlecenieLeku.h"
#include "orders/data/dZlecenia.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmHistoria.h"
#include "stores/dmStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnDate.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

double R4(double value) {
    return RoundValue(value, 4);
}

// A quotient that cannot be taken counts as nothing.
double Iloraz(double a, double b) {
    return b == 0 ? 0.0 : a / b;
}

const QString kBraki = QStringLiteral("Na stanie brakuje leków :");
const QString kLfCr = QStringLiteral("\n\r");

} // namespace

TfrmFarmakoterapiaPielegniarki::TfrmFarmakoterapiaPielegniarki(QWidget* parent)
    : TfrmFarmakoterapiaOddzialu(parent), FdmZleceniaLekow(std::make_unique<TdmZlecenia>()) {
    FdmZleceniaLekow->Zlecenia()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("CALCULATE"), QStringLiteral("ZLECENIALEKARSKIE"), true);
    actZeZlecenia1 = new TKvnAction(ActionList(), QStringLiteral("&Wg zlecenia"));
    actZeZlecenia1->setObjectName(QStringLiteral("actZeZlecenia1"));
    actZeZlecenia1->setToolTip(QStringLiteral("&Wg zlecenia lekarskiego"));
    actZeZlecenia1->SetActionStates(QStringLiteral(
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTPACJENT\nJESTWIZYTA\n!ANULOWANA\n!EDYCJAPOBYTU\n"
        "BIEZACAWIZYTA\n!EDIT\n!EDYCJAMAGAZYNU\nJESTPODANIELEKOW\nBIEZACEPODANIELEKOW\n"
        "DORAVIZIDOZAPISU\n!DORAVIZIZADEKRETOWANA\n!OPERACJA\n!BLOKADA\n"
        "!BIEZACAPOZYCJAPODANIALEKOW\n[USER]\nNEW\n"));
    // The booking runs inside the dialog; a dialog left without it changes nothing.
    actZeZlecenia1->OnExecute = [this](QObject*) {
        ExecuteDialog(dlgZlecenieLeku,
                      TKontekstLekowZeZlecenia{FdmZleceniaLekow.get(), dmHistoriaFarmakoterapii(),
                                               cbGrupaLekow->Value(), clPoraPodania->Value(),
                                               clGodzPodania->Value()},
                      true, this);
        KvnTestForm();
    };
    auto* przycisk = new TKvnBitBtn(actZeZlecenia1->text(), cpPozycje);
    przycisk->setObjectName(QStringLiteral("btnZeZlecenia1"));
    przycisk->SetKvnAction(actZeZlecenia1);
    static_cast<QVBoxLayout*>(cpPozycje->layout())->insertWidget(1, przycisk);
    BudujWarunki();
}

void TfrmFarmakoterapiaPielegniarki::BudujWarunki() {
    // The nurse works on the current administrations only: the period conditions go.
    pWarunki->setVisible(false);
    pWarunkiPodania = new QWidget(pWarunki->parentWidget());
    pWarunkiPodania->setObjectName(QStringLiteral("pWarunkiPodania"));
    auto* l = new QGridLayout(pWarunkiPodania);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Czas podania"), pWarunkiPodania), 0, 0);
    dDomyslnaDataPodania = new TKvnDate(pWarunkiPodania);
    dDomyslnaDataPodania->setObjectName(QStringLiteral("DomyslnaDataPodania"));
    l->addWidget(dDomyslnaDataPodania, 1, 0);
    tDomyslnyCzasPodania = new QTimeEdit(pWarunkiPodania);
    tDomyslnyCzasPodania->setObjectName(QStringLiteral("DomyslnyCzasPodania"));
    tDomyslnyCzasPodania->setDisplayFormat(QStringLiteral("HH:mm"));
    l->addWidget(tDomyslnyCzasPodania, 2, 0);
    l->addWidget(new QLabel(QStringLiteral("Grupa leków"), pWarunkiPodania), 0, 1);
    cbGrupaLekow = new TKvnComboBox(pWarunkiPodania);
    cbGrupaLekow->setObjectName(QStringLiteral("GrupaLekow"));
    cbGrupaLekow->SetDictionary(QStringLiteral("GrupyLeku"));
    l->addWidget(cbGrupaLekow, 1, 1);
    const auto lista = [this, l](const char* name, const char* title, const char* dictionary, int kolumna,
                                 int kolumny) {
        l->addWidget(new QLabel(QString::fromUtf8(title), pWarunkiPodania), 0, kolumna);
        auto* c = new TKvnCheckListBox(pWarunkiPodania);
        c->setObjectName(QString::fromLatin1(name));
        c->SetDictionary(QString::fromLatin1(dictionary));
        c->setFlow(QListView::LeftToRight);
        c->setWrapping(true);
        c->setGridSize(QSize(330 / kolumny, 20));
        l->addWidget(c, 1, kolumna, 2, 1);
        return c;
    };
    clPoraPodania = lista("PoraPodania", "Pora podania", "PoraPodaniaLeku", 2, 3);
    clGodzPodania = lista("GodzPodania", "Godziny podania", "GodzPodaniaLekow", 3, 4);
    static_cast<QBoxLayout*>(pWarunki->parentWidget()->layout())->insertWidget(0, pWarunkiPodania, 1);
}

TfrmFarmakoterapiaPielegniarki::~TfrmFarmakoterapiaPielegniarki() = default;

void TfrmFarmakoterapiaPielegniarki::Install() {
    if (!FDomyslnyCzas) {
        const QDateTime teraz = KvnClock::Instance().Now();
        dDomyslnaDataPodania->setDate(teraz.date());
        tDomyslnyCzasPodania->setTime(QTime(teraz.time().hour(), teraz.time().minute()));
        FDomyslnyCzas = true;
    }
    TfrmFarmakoterapiaOddzialu::Install();
    FdmZleceniaLekow->objDaneWizyty = objDaneWizyty();
    UstawieniaOddzialu();
}

void TfrmFarmakoterapiaPielegniarki::UstawieniaOddzialu() {
    if (TobjDaneWizyty* o = objDaneWizyty(); o && o->Zaklad() > 0)
        SetMagazyn(o->Zaklad());
    KvnTestForm();
}

QDateTime TfrmFarmakoterapiaPielegniarki::CzasPodania() const {
    const QDateTime domyslny(dDomyslnaDataPodania->date(), tDomyslnyCzasPodania->time());
    const QDateTime wypis = CzasWypisu();
    return wypis.isValid() ? wypis : domyslny;
}

// --- Booking from the physician's order ---------------------------------------------------------------

void TfrmFarmakoterapiaPielegniarki::ZapisZlecenia(const QString& ATypWizyty) {
    TobjDaneWizyty& o = *objDaneWizyty();
    KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    wgz_bledy.clear();
    wgz_Data = h.FieldByName(QStringLiteral("DATA")).AsDateTime();
    wgz_UtworzonoDokument = false;
    wgz_Zaklad = o.Zaklad();
    wgz_Pacjent = o.Pacjent();
    wgz_TypWizyty = ATypWizyty.trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        KvnDataSet& wykaz = *FdmZleceniaLekow->WykazPoz_zlec_lekow();
        TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
        // The lines shown are read again once, after the last position booked (also when a
        // later position failed: what was booked before it stays booked and is shown).
        const auto odswiez = [&] {
            if (wgz_OstatniaLinia <= 0)
                return;
            dm.PozycjaObrotuOdswiez(wgz_HistoriaLinii, wgz_OstatniaLinia);
            if (dm.PodanieLekowAfterPost)
                dm.PodanieLekowAfterPost();
        };
        wgz_OstatniaLinia = 0;
        try {
            wykaz.First();
            while (!wykaz.Eof()) {
                if (wykaz.FieldByName(QStringLiteral("Wybrane")).AsBoolean())
                    RunTransaction(this, [this](QObject*) { PodajPozycjeZlecenia(); }, {}, {});
                wykaz.Next();
            }
        } catch (...) {
            odswiez();
            throw;
        }
        odswiez();
        if (MaWiersz(dm.ObrotyMagazynu()))
            dm.ObrotyMagazynuOtworz(dm.ObrotyMagazynu()->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    }
    if (!wgz_bledy.isEmpty()) {
        RunTransaction(this, [this](QObject*) { DopiszBrakiDoUwag(); }, {}, {});
        KvnInteraction::Current().ShowMessage(kBraki + kLfCr + kLfCr + wgz_bledy);
    }
    KvnTestForm();
}

void TfrmFarmakoterapiaPielegniarki::PodajPozycjeZlecenia() {
    const KvnDataSet& poz = *FdmZleceniaLekow->WykazPoz_zlec_lekow();
    const auto liczba = [&poz](const char* name) {
        return poz.FieldByName(QString::fromLatin1(name)).AsFloat();
    };
    const int produkt = poz.FieldByName(QStringLiteral("PRODUKT")).AsInteger();
    const double iloscJMiary = liczba("ILOSC_J_MIARY");
    const double dawka = liczba("Dawka");
    double doWydania = R4(Iloraz(liczba("ILOSC"), iloscJMiary));

    const TStanLeku suma =
        TdmLekiOddzialu::StanLeku(wgz_Zaklad, produkt, wgz_Pacjent, wgz_Data.date(), wgz_TypWizyty);
    const double stan = suma.JestStan ? R4(suma.Stan) : 0.0;
    const double dawkaProduktu = suma.DawkaProduktu;
    if (R4(stan - doWydania) < 0) {
        if (!wgz_bledy.isEmpty())
            wgz_bledy += kLfCr;
        wgz_bledy += poz.FieldByName(QStringLiteral("NAZWAIOPIS")).AsString();
        return;
    }

    TobjDaneWizyty& o = *objDaneWizyty();
    KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    if (!wgz_UtworzonoDokument) {
        DokumentFarmakoterapii(wgz_Zaklad, wgz_Data);
        wgz_UtworzonoDokument = true;
    }
    if (h.FieldByName(QStringLiteral("ZLECENIE")).AsInteger() == 0) {
        if (!Edytowany(h))
            h.Edit();
        h.FieldByName(QStringLiteral("ZLECENIE"))
            .SetAsInteger(poz.FieldByName(QStringLiteral("ZLECENIE")).AsInteger());
        // Saved before the lines, in this position's transaction: the link holds also when
        // nothing is issued (no dose, or no quantity needed).
        dmHistoriaFarmakoterapii()->HistoriaZapisz();
    }
    TdmStanyMagazynowe stany;
    stany.WykazStanowOtworz(wgz_Zaklad, wgz_Pacjent, produkt, wgz_Data.date(), QString(), wgz_TypWizyty);
    KvnDataSet& rekordy = *stany.WykazStanow();
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    const int historia = h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const int obrot = dm.ObrotyMagazynu()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    double koszt = 0;
    int ostatnia = 0;
    for (rekordy.First(); !rekordy.Eof() && doWydania > 0; rekordy.Next()) {
        const double naStanie = rekordy.FieldByName(QStringLiteral("ILOSC")).AsFloat();
        const double doZapisu = doWydania >= naStanie ? naStanie : doWydania;
        const double ilDawek = R4(Iloraz(doZapisu * iloscJMiary, dawka));
        if (ilDawek <= 0)
            continue;
        TPozycjaObrotu linia;
        linia.Historia = historia;
        linia.Pacjent = o.Pacjent();
        linia.Pobyt = o.Pobyt();
        linia.WMagazynie = rekordy.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        linia.IloscDawek = ilDawek;
        linia.Dawka = dawkaProduktu;
        // The line issues the stock units taken from this record, whatever the doses say.
        linia.Ilosc = doZapisu;
        ostatnia = dm.PozycjaObrotuZapisz(obrot, linia, [&koszt](double wartosc) { koszt += wartosc; });
        doWydania = R4(doWydania - doZapisu);
    }
    if (ostatnia <= 0)
        return;
    // The cost of the position's lines is saved with them, once: what left the stock is in the
    // entry, and the entry is written once a position, not once a line.
    DodajKosztPodania(true, koszt);
    wgz_HistoriaLinii = historia;
    wgz_OstatniaLinia = ostatnia;
}

void TfrmFarmakoterapiaPielegniarki::DopiszBrakiDoUwag() {
    KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    if (!Edytowany(h))
        h.Edit();
    KvnField& uwagi = h.FieldByName(QStringLiteral("UWAGI"));
    const QString stare = uwagi.AsString();
    const QString braki = kBraki + kLfCr + wgz_bledy;
    uwagi.SetAsString(stare.isEmpty() ? braki : stare + kLfCr + braki);
    dmHistoriaFarmakoterapii()->HistoriaZapisz();
}
