#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "platform/core/KvnError.h"

// The open balances copied for settling in one go: what the user enters against each balance and
// the running totals the settling document is built from.

namespace {

struct Kwoty {
    KvnCurrency Wplata, Wyplata, Vat, Winien, Ma;
};

Kwoty KwotyWiersza(const KvnDataSet& d) {
    return {KwotaPola(d, "Wplata"), KwotaPola(d, "Wyplata"), KwotaPola(d, "VAT"), KwotaPola(d, "Winien"),
            KwotaPola(d, "Ma")};
}

KvnCurrency Bezwzgledna(KvnCurrency k) {
    return k < KvnCurrency() ? -k : k;
}

} // namespace

void TdmDokumentyKsiegowe::UstawZdarzeniaSaldDoRozliczenia() {
    TKvnClientDataSet& s = SaldaDoRozliczenia;
    s.BeforeInsert = [this](KvnDataSet&) {
        // Rows come only from the balances list.
        if (!FOdczytDoRozliczenia)
            throw EKvnAbort();
    };
    s.BeforeEdit = [this](KvnDataSet& d) {
        if (FOdczytDoRozliczenia)
            return;
        const Kwoty k = KwotyWiersza(d);
        FWplataDoRozliczenia = k.Wplata;
        FWyplataDoRozliczenia = k.Wyplata;
        FVatDoRozliczenia = k.Vat;
        FWinienDoRozliczenia = k.Winien;
        FMaDoRozliczenia = k.Ma;
    };
    // Paid in and paid out, debit and credit, exclude each other on one row.
    for (const auto& [pole, para] : {std::pair{"Wplata", "Wyplata"}, std::pair{"Wyplata", "Wplata"},
                                     std::pair{"Winien", "Ma"}, std::pair{"Ma", "Winien"}}) {
        const QString drugie = QString::fromLatin1(para);
        s.FieldByName(QString::fromLatin1(pole)).OnChange = [this, &s, drugie](KvnField& f) {
            if (!FOdczytDoRozliczenia && f.AsCurrency() != KvnCurrency())
                s.FieldByName(drugie).Clear();
        };
    }
    s.BeforePost = [this](KvnDataSet& d) {
        if (FOdczytDoRozliczenia)
            return;
        if (KwotaPola(d, "Wplata") < KvnCurrency())
            throw EKvnError(QStringLiteral("Wpłata nie może być ujemna"));
        if (KwotaPola(d, "Wyplata") < KvnCurrency())
            throw EKvnError(QStringLiteral("Wypłata nie może być ujemna"));
        for (const char* nazwa : {"Wplata", "Wyplata", "Winien", "Ma"}) {
            KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
            if (!f.IsNull() && f.AsCurrency() == KvnCurrency())
                f.Clear();
        }
        const Kwoty k = KwotyWiersza(d);
        FWplatyDoRozliczenia = (FWplatyDoRozliczenia + k.Wplata - FWplataDoRozliczenia).Rounded();
        FWyplatyDoRozliczenia = (FWyplatyDoRozliczenia + k.Wyplata - FWyplataDoRozliczenia).Rounded();
        FVatyDoRozliczenia = (FVatyDoRozliczenia + k.Vat - FVatDoRozliczenia).Rounded();
        FSWinienDoRozliczenia = (FSWinienDoRozliczenia + k.Winien - FWinienDoRozliczenia).Rounded();
        FSMaDoRozliczenia = (FSMaDoRozliczenia + k.Ma - FMaDoRozliczenia).Rounded();
        FSWinienMaDoRozliczenia = (FSWinienMaDoRozliczenia + Bezwzgledna((k.Winien + k.Ma).Rounded()) -
                                   Bezwzgledna((FWinienDoRozliczenia + FMaDoRozliczenia).Rounded()))
                                      .Rounded();
        // A second post of the same edit must not count the change again.
        FWplataDoRozliczenia = k.Wplata;
        FWyplataDoRozliczenia = k.Wyplata;
        FVatDoRozliczenia = k.Vat;
        FWinienDoRozliczenia = k.Winien;
        FMaDoRozliczenia = k.Ma;
    };
}

void TdmDokumentyKsiegowe::SaldaDoRozliczeniaWypelnij(KvnDataSet& AWykazSald) {
    TKvnClientDataSet& s = SaldaDoRozliczenia;
    FOdczytDoRozliczenia = true;
    try {
        if (!s.Active())
            s.CreateDataSet();
        else
            s.EmptyDataSet();
        s.SetLogChanges(false);
        s.DisableControls();
        // The columns both have, found once.
        std::vector<std::pair<KvnField*, KvnField*>> pary;
        for (int i = 0; i < s.FieldCount(); ++i) {
            KvnField* cel = s.Field(i);
            if (KvnField* zrodlo = AWykazSald.FindField(cel->FieldName()))
                pary.emplace_back(zrodlo, cel);
        }
        if (AWykazSald.Active()) {
            AWykazSald.DisableControls();
            AWykazSald.First();
            while (!AWykazSald.Eof()) {
                s.Append();
                for (const auto& [zrodlo, cel] : pary)
                    cel->SetAsVariant(zrodlo->AsVariant());
                s.Post();
                AWykazSald.Next();
            }
            AWykazSald.First();
            AWykazSald.EnableControls();
        }
        s.First();
        s.EnableControls();
    } catch (...) {
        FOdczytDoRozliczenia = false;
        throw;
    }
    FOdczytDoRozliczenia = false;
    FWplatyDoRozliczenia = {};
    FWyplatyDoRozliczenia = {};
    FVatyDoRozliczenia = {};
    FSWinienDoRozliczenia = {};
    FSMaDoRozliczenia = {};
    FSWinienMaDoRozliczenia = {};
}
