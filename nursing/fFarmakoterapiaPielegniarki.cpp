#include "nursing/fFarmakoterapiaPielegniarki.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/data/KvnDataSet.h"
#include "registers/records/dmHistoria.h"
#include "stores/dmStanyMagazynowe.h"

#include <QApplication>
#include <QScopeGuard>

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
}

TfrmFarmakoterapiaPielegniarki::~TfrmFarmakoterapiaPielegniarki() = default;

void TfrmFarmakoterapiaPielegniarki::Install() {
    TfrmFarmakoterapiaOddzialu::Install();
    FdmZleceniaLekow->objDaneWizyty = objDaneWizyty();
    UstawieniaOddzialu();
}

void TfrmFarmakoterapiaPielegniarki::UstawieniaOddzialu() {
    if (TobjDaneWizyty* o = objDaneWizyty(); o && o->Zaklad() > 0)
        SetMagazyn(o->Zaklad());
    KvnTestForm();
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
        wykaz.First();
        while (!wykaz.Eof()) {
            if (wykaz.FieldByName(QStringLiteral("Wybrane")).AsBoolean())
                RunTransaction(this, [this](QObject*) { PodajPozycjeZlecenia(); }, {}, {});
            wykaz.Next();
        }
        TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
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

    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    QStringList sql = {QStringLiteral("SELECT SUM(ILOSC) AS STAN FROM WMagazynie"),
                       QStringLiteral("WHERE ZAKLAD = :zaklad AND PRODUKT = :produkt"),
                       QStringLiteral("  AND (PACJENT IS NULL OR PACJENT = :pacjent)"),
                       QStringLiteral("  AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= :data)")};
    QVariantList params = {wgz_Zaklad, produkt, wgz_Pacjent, wgz_Data.date()};
    if (!wgz_TypWizyty.isEmpty()) {
        sql.append(QStringLiteral("  AND TYPWIZYTY = :typ"));
        params.append(wgz_TypWizyty);
    }
    const auto suma = db.QuickExecSQL(*q, sql, params, QStringLiteral("STAN"));
    const double stan = suma && !suma->IsNull() ? R4(suma->AsFloat()) : 0.0;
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
    stany.WykazStanowOtworz(wgz_Zaklad, wgz_Pacjent, wgz_TypWizyty, QString(), wgz_Data.date(), produkt);
    TKvnSqlQuery& rekordy = stany.WMagazynie();
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    const int historia = h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    for (rekordy.First(); !rekordy.Eof() && doWydania > 0; rekordy.Next()) {
        const double naStanie = rekordy.FieldByName(QStringLiteral("ILOSC")).AsFloat();
        const double doZapisu = doWydania >= naStanie ? naStanie : doWydania;
        const double ilDawek = R4(Iloraz(doZapisu * iloscJMiary, dawka));
        if (ilDawek <= 0)
            continue;
        dm.PozycjaObrotuAppend(o.Pacjent(), o.Pobyt(), historia);
        dm.PozycjaObrotuUstawStan(rekordy.FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                                  rekordy.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
        dm.PozycjaObrotu()->FieldByName(QStringLiteral("ILOSC_DAWEK")).SetAsFloat(ilDawek);
        // The line issues the stock units taken from this record, whatever the doses say.
        dm.PozycjaObrotu()->FieldByName(QStringLiteral("ILOSC")).SetAsFloat(doZapisu);
        // The cost is saved with the line: what left the stock is in the entry.
        dm.PozycjaObrotuZapisz(false, [this](double zmiana) { DodajKosztPodania(true, zmiana); });
        doWydania = R4(doWydania - doZapisu);
    }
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
