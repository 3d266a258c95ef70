#include "registers/visit/oDaneWizyty.h"

#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"

#include <QSet>
#include <QStringList>
#include <memory>

namespace {

// The statements select the date they are ordered by as well: the database orders a distinct
// selection only by what it selects. The list keeps one row per referral by its key anyway.
const QStringList kWizyty = {
    QStringLiteral("SELECT DISTINCT"),
    QStringLiteral("  RP.CHOROBAZAS1 AS CHOROBA,"),
    QStringLiteral("  RP.CHOROBAZAS1, RP.CHOROBAZAS2, RP.CHOROBAZAS3,"),
    QStringLiteral("  RP.CHOROBAWSP1, RP.CHOROBAWSP2, RP.CHOROBAWSP3,"),
    QStringLiteral("  RP.PODSTAWA, RP.SKR_ZAKLAD, RP.SKR_OSOBA, RP.SKR_FIRMA, RP.SKR_LEK_NI, RP.SKR_LEK_NR, "
                   "RP.SKR_LEK_TP,"),
    QStringLiteral(
        "  RP.SKR_KONTRAKT, RP.SKR_JEDN, RP.SKR_JEDN_VIII, RP.SKR_DATA, RP.SKR_ROOT, RP.SKR_EXTENSION,"),
    QStringLiteral("  RP.TYPWIZYTY, RP.PROGRAMMED, RP.SYGN_PISMA_ZGODY,"),
    QStringLiteral("  RP.UBEZP_PODSTAWA, RP.DECYZJA_NR, RP.DECYZJA_OD, RP.DECYZJA_DO,"),
    QStringLiteral("  RP.DOK_UBEZP_PANSTWO, RP.DOK_UBEZP_TYP_INSTYTUCJI, RP.DOK_UBEZP_ODDZIAL_NFZ,"),
    QStringLiteral("  RP.DOK_UBEZP_GMINA, RP.DOK_UBEZP_GMINA_ORGAN, RP.DOK_UBEZP_FIRMA_KOD,"),
    QStringLiteral("  RP.DOK_UBEZP_FIRMA_AKRONIM, RP.DOK_UBEZP_FIRMA_CWU,"),
    QStringLiteral(
        "  RP.DOK_UBEZP_TYP_DOKUM, RP.DOK_UBEZP_RODZAJ_E, RP.DOK_UBEZP_NUMER, RP.DOK_UBEZP_DATA_WYST,"),
    QStringLiteral("  RP.DOK_UBEZP_DATA_OD, RP.DOK_UBEZP_DATA_DO, RP.DOK_UBEZP_TYTUL_UBEZP,"),
    QStringLiteral("  RP.DOK_UBEZP_PODMIOT, RP.DOK_UBEZP_NPWZ, RP.DOK_UBEZP_NAZWA,"),
    QStringLiteral("  RP.DOK_UBEZP_MIESIAC, RP.DOK_UBEZP_ROK, RP.DOK_UBEZP_ZUS, RP.DOK_UBEZP_ZGLOSZENIE,"),
    QStringLiteral(
        "  RP.DOK_UBEZP_OSW_TYP, RP.DOK_UBEZP_OSW_PDST, RP.DOK_UBEZP_POCZATEK, RP.DOK_UBEZP_KONIEC,"),
    QStringLiteral("  RP.Zaklad AS Dla_zaklad, ZK.Nazwa AS Dla_nazwa,"),
    QStringLiteral("  RP.INFORMACJADLAKIERUJACEGO, RP.prz_data"),
    QStringLiteral("FROM RuchPrzychodni RP JOIN Zaklady ZK ON ZK.Klucz = RP.Zaklad"),
    QStringLiteral("WHERE"),
    QStringLiteral("  RP.Pacjent = :pacjent AND RP.prz_data >= :data1 AND"),
    QStringLiteral("  (RP.Podstawa IN ('S', 'K') AND RP.Skr_lek_nr IS NOT NULL AND RP.Skr_lek_nr <> '' AND "
                   "RP.skr_data IS NOT NULL"),
    QStringLiteral("   OR RP.Skr_firma > 0)"),
};

const QStringList kZlecenia = {
    QStringLiteral("SELECT DISTINCT"),
    QStringLiteral("  CHOROBA, 'N' AS INFORMACJADLAKIERUJACEGO, "),
    QStringLiteral("  Wyk_Zaklad AS Dla_zaklad, "),
    QStringLiteral(
        "  PRZYPADEK, PODSTAWA, SKR_ZAKLAD, SKR_OSOBA, SKR_FIRMA, SKR_LEK_NI, SKR_LEK_NR, SKR_LEK_TP,"),
    QStringLiteral("  SKR_KONTRAKT, SKR_JEDN, SKR_JEDN_VIII, SKR_DATA, SKR_ROOT, SKR_EXTENSION,"),
    QStringLiteral("  TYPWIZYTY, PROGRAMMED, SYGN_PISMA_ZGODY,"),
    QStringLiteral("  UBEZP_PODSTAWA, DECYZJA_NR, DECYZJA_OD, DECYZJA_DO,"),
    QStringLiteral("  DOK_UBEZP_PANSTWO, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ,"),
    QStringLiteral("  DOK_UBEZP_GMINA, DOK_UBEZP_GMINA_ORGAN, DOK_UBEZP_FIRMA_KOD,"),
    QStringLiteral("  DOK_UBEZP_FIRMA_AKRONIM, DOK_UBEZP_FIRMA_CWU,"),
    QStringLiteral("  DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_RODZAJ_E, DOK_UBEZP_NUMER, DOK_UBEZP_DATA_WYST,"),
    QStringLiteral("  DOK_UBEZP_DATA_OD, DOK_UBEZP_DATA_DO, DOK_UBEZP_TYTUL_UBEZP,"),
    QStringLiteral("  DOK_UBEZP_PODMIOT, DOK_UBEZP_NPWZ, DOK_UBEZP_NAZWA, data"),
    QStringLiteral("FROM Zlecenia"),
    QStringLiteral("WHERE"),
};

// The referral list of the clinic visits module the clinic object registered.
TKvnClientDataSet& ListaSkierowan(const TobjDaneWizyty& obj) {
    TdmRuchPrzychodni* dm = obj.dmRuchPrzychodni();
    if (!dm)
        throw EKvnError(QStringLiteral("Brak modułu wizyt w poradni"));
    return *dm->Skierowania();
}

void Oproznij(TKvnClientDataSet& lista) {
    if (Edytowany(lista))
        lista.Cancel();
    lista.EmptyDataSet();
}

// The field's value as a referral's key compares it; empty when the row lacks the field.
QString Wartosc(const KvnField* field) {
    if (!field || field->IsNull())
        return {};
    if (field->DataType() == KvnFieldType::DateTime || field->DataType() == KvnFieldType::Date)
        return field->AsDateTime().toString(Qt::ISODate);
    return field->AsString().trimmed();
}

// A referral is the doctor's licence number, the referring firm and unit, the date, the diagnosis
// and the unit the visit was at.
QString Klucz(const KvnDataSet& d) {
    return QStringList{Wartosc(d.FindField(QStringLiteral("SKR_LEK_NR"))),
                       Wartosc(d.FindField(QStringLiteral("SKR_FIRMA"))),
                       Wartosc(d.FindField(QStringLiteral("SKR_ZAKLAD"))),
                       Wartosc(d.FindField(QStringLiteral("SKR_DATA"))),
                       Wartosc(d.FindField(QStringLiteral("CHOROBA"))),
                       Wartosc(d.FindField(QStringLiteral("DLA_ZAKLAD")))}
        .join(QChar(u'\x1f'));
}

bool Informacja(const KvnDataSet& d, bool ignoruj) {
    return !ignoruj && !d.Eof() && Wartosc(d.FindField(QStringLiteral("INFORMACJADLAKIERUJACEGO"))) == u"T";
}

} // namespace

bool TobjDaneWizyty::UtworzSkierowania(int Apacjent, const QDateTime& odDaty, int AZaklad, bool AOstatnie,
                                       int ATryb, bool AIgnorujInformacjeDlaKierujacego) {
    TKvnClientDataSet& lista = ListaSkierowan(*this);
    Oproznij(lista);

    QStringList sql;
    QVariantList params{Apacjent, QDateTime(odDaty.date(), QTime(0, 0))};
    if (ATryb == 0) {
        sql = kWizyty;
        if (AZaklad > 0) {
            sql << QStringLiteral(" AND RP.zaklad = :zaklad");
            params << AZaklad;
        }
        sql << QStringLiteral("ORDER BY RP.prz_data DESC");
    } else {
        sql = kZlecenia;
        sql << (ATryb == 1 ? QStringLiteral("  Typ IN ('B', 'G', 'A') AND")
                           : QStringLiteral("  Typ = 'T' AND stan IN ('O', 'W') AND"));
        sql << QStringLiteral("  Pacjent = :pacjent AND data >= :data1 AND")
            << QStringLiteral("  (Podstawa IN ('S', 'K') AND Skr_lek_nr IS NOT NULL AND Skr_lek_nr <> '' AND "
                              "skr_data IS NOT NULL")
            << QStringLiteral("   OR Skr_firma > 0)");
        if (ATryb == 1 && AZaklad > 0) {
            sql << QStringLiteral(" AND Wyk_zaklad = :zaklad");
            params << AZaklad;
        }
        sql << QStringLiteral("ORDER BY data DESC");
    }

    auto wlasciciel = std::make_unique<QObject>();
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* wynik = NowyZbiorRejestru(wlasciciel.get(), QStringLiteral("Skierowania"), provider);
    wynik->QuickExecSQL(sql, params);
    wynik->First();

    QSet<QString> klucze;
    const auto dodaj = [&] {
        const QString klucz = Klucz(*wynik);
        if (klucze.contains(klucz))
            return;
        klucze.insert(klucz);
        lista.Append();
        KopiujPola(*wynik, lista, {}, {}, false, false, false, false);
        // A chosen referral brings no payer and no insurance document with it.
        lista.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).Clear();
        lista.FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).Clear();
        WyczyscUbezpieczenie(lista);
        lista.Post();
    };

    bool stop = Informacja(*wynik, AIgnorujInformacjeDlaKierujacego);
    const bool tylkoOstatnie = AOstatnie && AZaklad > 0;
    if (tylkoOstatnie && !wynik->IsEmpty() && !stop) {
        dodaj();
    } else {
        bool dodanoOstatnie = false;
        while (!wynik->Eof() && !stop && !dodanoOstatnie) {
            dodaj();
            dodanoOstatnie = tylkoOstatnie;
            wynik->Next();
            stop = Informacja(*wynik, AIgnorujInformacjeDlaKierujacego);
        }
    }
    if (lista.IsEmpty())
        return false;
    lista.Last();
    return true;
}

bool TobjDaneWizyty::UtworzChoroby(int Apacjent, const QDateTime& odDaty, int AZaklad) {
    TKvnClientDataSet& lista = ListaSkierowan(*this);
    Oproznij(lista);
    auto wlasciciel = std::make_unique<QObject>();
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* wynik = NowyZbiorRejestru(wlasciciel.get(), QStringLiteral("Choroby"), provider);
    wynik->QuickExecSQL({QStringLiteral("SELECT DISTINCT"),
                         QStringLiteral("  CHOROBAZAS1, CHOROBAZAS2, CHOROBAZAS3,"),
                         QStringLiteral("  CHOROBAWSP1, CHOROBAWSP2, CHOROBAWSP3, prz_data"),
                         QStringLiteral("FROM RuchPrzychodni"), QStringLiteral("WHERE"),
                         QStringLiteral("  Pacjent = :pacjent AND prz_data >= :data1 AND"),
                         QStringLiteral("  Zaklad = :zaklad"), QStringLiteral("ORDER BY prz_data DESC")},
                        {Apacjent, QDateTime(odDaty.date(), QTime(0, 0)), AZaklad});
    wynik->First();
    lista.Append();
    if (!wynik->IsEmpty())
        KopiujPola(*wynik, lista, {}, {}, false, false, false, false);
    lista.Post();
    return !lista.IsEmpty();
}

TdmRuchPrzychodni* TobjDaneWizyty::dmRuchPrzychodni() const {
    return TdmRuchPrzychodni::ZarejestrowanyW(*this);
}
