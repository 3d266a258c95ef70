#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"

// The rules of a document header: the checks before it is posted and the rules that keep its
// fields consistent while it is typed.

namespace {

constexpr int kSzerokoscNumeru = 15;

// A date of the header; none for a null date and for the old date type's day zero alike.
QDateTime DataPola(const KvnField& pole) {
    const QDateTime data = pole.AsDateTime();
    return KvnDateDisplay::IsEmpty(data) ? QDateTime() : data;
}

bool JestTypem(const QString& typ, const char* typy) {
    return typ.size() == 1 && QString::fromLatin1(typy).contains(typ);
}

// The first row of the statement exists.
bool Istnieje(const QStringList& sql, const QVariantList& params) {
    auto query = NewQuery();
    query->SQL = sql;
    query->Params = params;
    query->Open();
    return !query->Eof();
}

} // namespace

void TdmDokumentyKsiegowe::NaglowekPrzedZapisem(KvnDataSet& d) {
    if (ZapisAutomatyczny || FWCzasieZapisuPozycji)
        return;
    const auto pole = [&d](const char* name) -> KvnField& {
        return d.FieldByName(QString::fromLatin1(name));
    };
    if (!DataPola(PoleZbioru(d, "DATA_SPRZ")).isValid())
        pole("DATA_SPRZ").SetValue(pole("DATA_REJ").Value());
    for (const char* data : {"DATA_REJ", "DATA_WYST", "DATA_SPRZ", "DATA_OTRZ", "DATA_PLAT"})
        if (!DataPola(PoleZbioru(d, data)).isValid())
            throw EKvnError(QStringLiteral("Brak jednej z dat dokumentu"));
    if (FRoczneDaneFinansowe && FRoczneDaneFinansowe->SplitPayment() > 0) {
        const KvnCurrency prog = KvnCurrency::FromDouble(FRoczneDaneFinansowe->SplitPayment());
        if (pole("RAZEM").AsCurrency() >= prog)
            pole("FRASPLITPAYMENT").SetAsString(QStringLiteral("T"));
    }
    const KvnCurrency vatKosztowy = pole("VATKOSZTOWY").AsCurrency();
    if (vatKosztowy < KvnCurrency() || vatKosztowy > KvnCurrency::FromInteger(100))
        throw EKvnError(QStringLiteral("Błędny procent VAT-u kosztowego"));

    const QString typ = Tekst(d, "TYP");
    const int klucz = Liczba(d, "KLUCZ");
    const int rok = Liczba(d, "ROK");
    const int miesiac = Liczba(d, "MIESIAC");
    if (JestTypem(typ, "RPLVKBFZT")) {
        if (miesiac >= 1 && miesiac <= 12) {
            const QDate rej = DataPola(PoleZbioru(d, "DATA_REJ")).date();
            if (rej.year() != rok || rej.month() != miesiac)
                throw EKvnError(QStringLiteral("Data dokumentu niezgodna z okresem ewidencyjnym"));
            if (!FakturaNFZ && !UsuwanieFaktury &&
                (!SprawdzDate(d, QStringLiteral("Data wystawienia"), DataPola(PoleZbioru(d, "DATA_WYST"))) ||
                 !SprawdzDate(d, QStringLiteral("Data sprzedaży"), DataPola(PoleZbioru(d, "DATA_SPRZ"))) ||
                 !SprawdzDate(d, QStringLiteral("Data otrzymania"), DataPola(PoleZbioru(d, "DATA_OTRZ")))))
                throw EKvnAbort();
        } else if (miesiac == 0) {
            pole("DATA_REJ").SetValue(QDate(rok, 1, 1).startOfDay());
        } else if (miesiac == 13) {
            pole("DATA_REJ").SetValue(QDate(rok, 12, 31).startOfDay());
        }
        KvnField& numer = pole("NR_DOKUM");
        if (typ != u"T") {
            const bool nowy = d.State() == KvnDataSetState::Insert;
            if (nowy && numer.AsString().trimmed().isEmpty())
                PobierzNumerDokumentu();
            else if (nowy || numer.AsString().trimmed() != numer.OldValue().toString().trimmed())
                ZarejestrujNumerDokumentu();
            if (numer.IsNull())
                throw EKvnError(QStringLiteral("Brak numeru dokumentu"));
            // The same number twice in its scope is refused by the unique index of the number's
            // series, also between two workstations (SERIA_NUMERU, set below).
            numer.SetAsString(numer.AsString().trimmed().rightJustified(kSzerokoscNumeru, u' '));
        } else if (!numer.IsNull()) {
            numer.SetAsString(numer.AsString().rightJustified(kSzerokoscNumeru, u' '));
        }
    }
    if ((typ == u"F" || typ == u"Z") && (Liczba(d, "FIRMA") > 0 || Liczba(d, "PACJENT") > 0)) {
        const QString waluta = Tekst(d, "WLT_KRAJ").trimmed();
        if (!waluta.isEmpty() && waluta != u"PLN" && SymbolDekretacji().trimmed().isEmpty())
            throw EKvnError(QStringLiteral("Brak symbolu dowodu dla dokumentu walutowego"));
    }
    if ((typ == u"K" || typ == u"B") &&
        Istnieje({QStringLiteral("SELECT 1 FROM DokumentyKsiegowe WHERE definicja = :d AND data_rej = :r"),
                  QStringLiteral("  AND klucz <> :k")},
                 {Liczba(d, "DEFINICJA"), pole("DATA_REJ").Value(), klucz}))
        throw EKvnError(QStringLiteral("Istnieje już dokument za podany dzień"));
    if (!pole("ZAKLAD").IsNull() && Liczba(d, "ZAKLAD") == 0)
        pole("ZAKLAD").Clear();
    if ((typ == u"F" || typ == u"Z") && !FPrzeliczenieVAT)
        DoObrotowMagazynu(d);
    if (const TOpisDefDokksiegowego* opis = FOpisDefDokksiegowego) {
        const bool wymagane[] = {opis->Wymagane1, opis->Wymagane2, opis->Wymagane3};
        const char* klasyfikacje[] = {"KLASYFIKACJA1", "KLASYFIKACJA2", "KLASYFIKACJA3"};
        for (int i = 0; i < 3; ++i)
            if (wymagane[i] && Liczba(d, klasyfikacje[i]) == 0)
                throw EKvnError(QStringLiteral("Brak klasyfikacji dokumentu"));
    }
    if (const int szablon = Liczba(d, "SZABLON_RACH_NFZ");
        szablon > 0 &&
        Istnieje(
            {QStringLiteral("SELECT 1 FROM DokumentyKsiegowe WHERE szablon_rach_nfz = :s AND klucz <> :k")},
            {szablon, klucz}))
        throw EKvnError(QStringLiteral("Dla wybranego szablonu rachunku istnieje już faktura"));
}

bool TdmDokumentyKsiegowe::SprawdzDate(const KvnDataSet& d, const QString& AEtykieta,
                                       const QDateTime& AData) {
    const QDate rej = DataPola(PoleZbioru(d, "DATA_REJ")).date();
    const QDate od = QDate(rej.year(), rej.month(), 1).addMonths(-1);
    const QDate doDnia = QDate(rej.year(), rej.month(), 1).addMonths(2).addDays(-1);
    const QDate data = AData.date();
    if (data >= od && data <= doDnia)
        return true;
    return QuestionLines(
        {AEtykieta + QStringLiteral(" podano -> ") + KvnDateDisplay::Text(DisplayDateFormat(), data),
         QStringLiteral("Czy tak ma pozostać ?")});
}

void TdmDokumentyKsiegowe::DoObrotowMagazynu(const KvnDataSet& d) {
    const int firma = Liczba(d, "FIRMA");
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("UPDATE ObrotyMagazynu SET faktura = :faktura, opis = :opis, umowa = :umowa,"),
        QStringLiteral("  data_wyst = :data_wyst"),
        firma > 0 ? QStringLiteral(", firma = :firma") : QString(),
        QStringLiteral("WHERE do_faktury = :dokument")};
    query->Params = {Tekst(d, "SYMBOL"), Tekst(d, "OPIS").left(40), Tekst(d, "UMOWA"),
                     DataPola(PoleZbioru(d, "DATA_REJ")).date().startOfDay()};
    if (firma > 0)
        query->Params << firma;
    query->Params << Liczba(d, "KLUCZ");
    WTransakcji(this, [&] { query->ExecSQL(); });
}

void TdmDokumentyKsiegowe::PoZmianieTerminu(KvnDataSet&, const std::function<void()>& regula) {
    if (FLiczenieTerminuPlatnosci)
        return;
    FLiczenieTerminuPlatnosci = true;
    try {
        regula();
    } catch (...) {
        FLiczenieTerminuPlatnosci = false;
        throw;
    }
    FLiczenieTerminuPlatnosci = false;
}

void TdmDokumentyKsiegowe::OkresVatZDatyOtrzymania(KvnDataSet& d) {
    const QString typ = Tekst(d, "TYP");
    if (typ != u"R" && typ != u"Z")
        return;
    const QDateTime sprz = DataPola(PoleZbioru(d, "DATA_SPRZ"));
    const QDateTime otrz = DataPola(PoleZbioru(d, "DATA_OTRZ"));
    const QDate data =
        std::max(sprz.isValid() ? sprz.date() : QDate(), otrz.isValid() ? otrz.date() : QDate());
    if (!data.isValid())
        return;
    const QDate koniec = PeriodLastDay(Liczba(d, "ROK"), Liczba(d, "MIESIAC"));
    const bool pozniej = koniec.isValid() && data > koniec;
    d.FieldByName(QStringLiteral("VATROK")).SetAsInteger(pozniej ? data.year() : Liczba(d, "ROK"));
    d.FieldByName(QStringLiteral("VATMIESIAC")).SetAsInteger(pozniej ? data.month() : Liczba(d, "MIESIAC"));
}

void TdmDokumentyKsiegowe::KlasyfikacjaJpkFirmy(KvnDataSet& d) {
    KvnField& dane = d.FieldByName(QStringLiteral("DANE"));
    TKvnParamList lista(dane.AsString());
    if (!lista.ReadAsString(QStringLiteral("VAT"), QStringLiteral("KlasJPK")).trimmed().isEmpty())
        return;
    auto query = NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT TP FROM Firmy WHERE klucz = :k"), Liczba(d, "FIRMA")) ||
        query->Fields(0).AsString().trimmed() != u"T")
        return;
    lista.WriteAsString(QStringLiteral("VAT"), QStringLiteral("KlasJPK"), QStringLiteral("TP"));
    dane.SetAsString(lista.WriteToStrings().join(QStringLiteral("\r\n")));
}

void TdmDokumentyKsiegowe::UstawZmianyNaglowka(KvnDataSet& d) {
    const auto pole = [&d](const char* name) -> KvnField& {
        return d.FieldByName(QString::fromLatin1(name));
    };
    const auto naTermin = [this, &d](const char* name, const std::function<void()>& regula) {
        d.FieldByName(QString::fromLatin1(name)).OnChange = [this, &d, regula](KvnField&) {
            PoZmianieTerminu(d, regula);
        };
    };
    // The payment term counts from the receipt date for kind "O", from the issue date otherwise.
    const auto odOtrzymania = [&d] { return Tekst(d, "TYP_TER_PLAT") == u"O"; };
    const auto platnosc = [&d](const char* od) {
        const QDateTime data = DataPola(PoleZbioru(d, od));
        if (data.isValid())
            d.FieldByName(QStringLiteral("DATA_PLAT")).SetValue(data.addDays(Liczba(d, "TERMIN_PLAT")));
    };
    naTermin("DATA_WYST", [=] {
        if (!odOtrzymania())
            platnosc("DATA_WYST");
    });
    naTermin("DATA_OTRZ", [=, this, &d] {
        OkresVatZDatyOtrzymania(d);
        if (odOtrzymania())
            platnosc("DATA_OTRZ");
    });
    naTermin("DATA_PLAT", [=, &d] {
        const QDateTime od = DataPola(PoleZbioru(d, odOtrzymania() ? "DATA_OTRZ" : "DATA_WYST"));
        const QDateTime plat = DataPola(PoleZbioru(d, "DATA_PLAT"));
        if (od.isValid() && plat.isValid())
            d.FieldByName(QStringLiteral("TERMIN_PLAT")).SetAsInteger(int(od.date().daysTo(plat.date())));
    });
    const auto terminu = [=, this, &d] {
        if (GenerowanieFaktur)
            return;
        platnosc(!odOtrzymania() || Tekst(d, "TYP") == u"F" ? "DATA_WYST" : "DATA_OTRZ");
    };
    naTermin("TERMIN_PLAT", terminu);
    naTermin("TYP_TER_PLAT", terminu);

    pole("DATA_SPRZ").OnChange = [this, &d](KvnField&) {
        const QString typ = Tekst(d, "TYP");
        if (GenerowanieFaktur || !JestTypem(typ, "RZF"))
            return;
        QDate data = DataPola(PoleZbioru(d, "DATA_SPRZ")).date();
        if (typ != u"F")
            if (const QDateTime otrz = DataPola(PoleZbioru(d, "DATA_OTRZ")); otrz.isValid())
                data = std::max(data, otrz.date());
        if (!data.isValid())
            return;
        d.FieldByName(QStringLiteral("VATROK")).SetAsInteger(data.year());
        d.FieldByName(QStringLiteral("VATMIESIAC")).SetAsInteger(data.month());
    };

    const auto bezKorekty = [&d] {
        for (const char* name : {"VATORYGKLUCZ", "VATORYGSYMBOL", "VATORYGDATA_WYST"})
            d.FieldByName(QString::fromLatin1(name)).Clear();
    };
    pole("TYPDOTYCZY").OnChange = [this, &d, bezKorekty](KvnField& f) {
        if (GenerowanieFaktur)
            return;
        d.FieldByName(QStringLiteral("FIRMA")).Clear();
        d.FieldByName(QStringLiteral("PACJENT")).Clear();
        const QString typ = f.AsString().trimmed();
        if (typ == u"K" && Firma > 0) {
            d.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(Firma);
            KvnField& dane = d.FieldByName(QStringLiteral("DANE"));
            TKvnParamList lista(dane.AsString());
            if (Pacjent > 0 && lista.ReadAsMemo(QStringLiteral("Uwagi")).trimmed().isEmpty()) {
                lista.WriteAsMemo(QStringLiteral("Uwagi"),
                                  QStringLiteral("Dla : ") +
                                      OpisObiektuZAdresem(QStringLiteral("C"), Pacjent));
                dane.SetAsString(lista.WriteToStrings().join(QStringLiteral("\r\n")));
            }
        } else if (typ == u"C" && Pacjent > 0) {
            d.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(Pacjent);
        }
        bezKorekty();
    };
    pole("FIRMA").OnChange = [this, &d, bezKorekty](KvnField& f) {
        if (f.AsInteger() <= 0)
            return;
        if (!GenerowanieFaktur) {
            d.FieldByName(QStringLiteral("PACJENT")).Clear();
            bezKorekty();
        }
        KlasyfikacjaJpkFirmy(d);
    };
    pole("PACJENT").OnChange = [&d, bezKorekty](KvnField& f) {
        if (f.AsInteger() <= 0)
            return;
        d.FieldByName(QStringLiteral("FIRMA")).Clear();
        bezKorekty();
    };
    pole("VATKOREKTA").OnChange = [bezKorekty](KvnField& f) {
        if (f.AsString().trimmed() != u"T")
            bezKorekty();
    };
    for (const char* name : {"VATORYGSYMBOL", "VATORYGDATA_WYST"})
        pole(name).OnChange = [&d](KvnField&) { d.FieldByName(QStringLiteral("VATORYGKLUCZ")).Clear(); };
}
