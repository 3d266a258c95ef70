#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/program/KvnParamList.h"
#include "helpers/finfunc/FinFunc.h"

#include <QScopedValueRollback>

#include <algorithm>

// The register fields of register documents: the definition's field list, the document's record
// of their values and the rules that carry each change into the header and its VAT rates.

namespace {

const QString kFormatKwoty = QStringLiteral("### ### ##0.00");

KvnCurrency Kwota(QStringView tekst) {
    QString t = tekst.trimmed().toString();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return KvnCurrency::Parse(t).value_or(KvnCurrency());
}

int Numer(const QString& nazwa) {
    return nazwa.mid(1).toInt();
}

} // namespace

void TdmDokumentyKsiegowe::PrzygotujPolaRejestru() {
    DaneRejestru.Close();
    DaneRejestru.SetDataSource(nullptr);
    DaneRejestru.KvnClearFieldStructure();
    PolaRejestru.clear();
    if (!FOpisDefDokksiegowego || FOpisDefDokksiegowego->Typ != u"R")
        return;
    for (const QString& wiersz :
         FOpisDefDokksiegowego->Dane.SectionText(QStringLiteral("PolaRejestru")).split(QLatin1Char('\n'))) {
        const QString w = QString(wiersz).remove(QLatin1Char('\r'));
        if (w.trimmed().isEmpty())
            continue;
        const QStringList k = w.split(QLatin1Char('\t'));
        const auto kol = [&k](int i) { return i < k.size() ? k[i].trimmed() : QString(); };
        TPoleRejestru p;
        p.Klucz = kol(0).toInt();
        if (p.Klucz <= 0)
            continue;
        p.Ident = kol(1).left(5);
        p.Blokada = kol(2).left(1);
        p.Nazwa = kol(3).left(40);
        p.Vat = kol(4).left(1);
        p.DoPola1 = kol(5).toInt();
        p.WspPola1 = Kwota(kol(6));
        p.DoPola2 = kol(7).toInt();
        p.WspPola2 = Kwota(kol(8));
        p.Waluta = kol(9).left(1);
        PolaRejestru.push_back(p);
    }
    std::stable_sort(PolaRejestru.begin(), PolaRejestru.end(),
                     [](const TPoleRejestru& a, const TPoleRejestru& b) { return a.Ident < b.Ident; });
    if (PolaRejestru.empty())
        return;
    QStringList struktura;
    for (const TPoleRejestru& p : PolaRejestru) {
        const QString k = QString::number(p.Klucz);
        struktura << QStringLiteral("R%1;N;0;DaneRejestru;R%1").arg(k);
        if (p.MaVat())
            struktura << QStringLiteral("S%1;C;1;StawkiVat;R%1").arg(k)
                      << QStringLiteral("V%1;N;0;WartosciVat;R%1").arg(k);
    }
    DaneRejestru.SetKvnMemoStructure(struktura);
    DaneRejestru.KvnCreateFieldStructure(nullptr, [this](KvnField& pole) {
        switch (pole.FieldName().at(0).unicode()) {
        case u'R':
            ZmianaKwotyRejestru(pole);
            break;
        case u'S':
            ZmianaStawkiRejestru(pole);
            break;
        case u'V':
            ZmianaVatRejestru(pole);
            break;
        default:
            break;
        }
    });
    for (KvnField* pole : DaneRejestru.Fields())
        if (pole->FieldName().at(0) != u'S')
            pole->SetDisplayFormat(kFormatKwoty);
    DaneRejestru.SetDataSource(FsrcDokumentyKsiegowe);
    DaneRejestru.SetDataField(QStringLiteral("DANE"));
}

const TdmDokumentyKsiegowe::TPoleRejestru* TdmDokumentyKsiegowe::PoleRejestru(int AKlucz) const {
    const auto it = std::find_if(PolaRejestru.begin(), PolaRejestru.end(),
                                 [AKlucz](const TPoleRejestru& p) { return p.Klucz == AKlucz; });
    return it == PolaRejestru.end() ? nullptr : &*it;
}

KvnCurrency TdmDokumentyKsiegowe::PoprzedniaKwotaRejestru(const KvnField& APole) const {
    return Kwota(DaneRejestru.KvnOldValue(APole));
}

KvnCurrency TdmDokumentyKsiegowe::ProcentStawkiRejestru(const QString& AStawka) const {
    return KvnCurrency::FromDouble(ProcentVat(RokStawkiVatDokumentu(), AStawka));
}

void TdmDokumentyKsiegowe::DoSumRejestru(const QString& AStawka, KvnCurrency pNetto, KvnCurrency pVat) {
    const QString rozliczenie = FDokumentyKsiegowe->FieldByName(QStringLiteral("VATTYP")).AsString();
    DoRozliczeniaVAT(RokStawkiVatDokumentu(), AStawka, rozliczenie, QString(), QString(), pNetto, pVat,
                     pNetto + pVat, KvnCurrency());
    DoNaglowkaVAT(pNetto, pVat, pNetto + pVat, KvnCurrency(), KvnCurrency());
}

void TdmDokumentyKsiegowe::ZmianaKwotyRejestru(KvnField& Sender) {
    if (BlokadaOnChangeDanychRejestru)
        return;
    const QScopedValueRollback blokada(BlokadaOnChangeDanychRejestru, true);
    const KvnCurrency zmiana = (Sender.AsCurrency() - PoprzedniaKwotaRejestru(Sender)).Rounded();
    const int k = Numer(Sender.FieldName());
    const TPoleRejestru* p = PoleRejestru(k);
    if (zmiana == KvnCurrency() || !p)
        return;
    // The targets take the change alone: their own rules and VAT do not run.
    for (const auto& [doPola, wsp] :
         {std::pair(p->DoPola1, p->WspPola1), std::pair(p->DoPola2, p->WspPola2)}) {
        if (doPola <= 0)
            continue;
        if (KvnField* cel = DaneRejestru.FindField(QStringLiteral("R%1").arg(doPola)))
            cel->SetAsCurrency(
                (cel->AsCurrency() + zmiana.MulDiv(wsp.Units(), KvnCurrency::UnitsPerOne)).Rounded());
    }
    if (!p->MaVat())
        return;
    KvnField* stawka = DaneRejestru.FindField(QStringLiteral("S%1").arg(k));
    KvnField* vat = DaneRejestru.FindField(QStringLiteral("V%1").arg(k));
    if (!stawka || !vat)
        return;
    const KvnCurrency nowyVat =
        Sender.AsCurrency()
            .MulDiv(ProcentStawkiRejestru(stawka->AsString()).Units(), 100 * KvnCurrency::UnitsPerOne)
            .Rounded();
    const KvnCurrency zmianaVat = (nowyVat - vat->AsCurrency()).Rounded();
    vat->SetAsCurrency(nowyVat);
    DoSumRejestru(stawka->AsString(), zmiana, zmianaVat);
}

void TdmDokumentyKsiegowe::ZmianaStawkiRejestru(KvnField& Sender) {
    if (BlokadaOnChangeDanychRejestru)
        return;
    const QScopedValueRollback blokada(BlokadaOnChangeDanychRejestru, true);
    const QString stara = DaneRejestru.KvnOldValue(Sender);
    const QString nowa = Sender.AsString();
    const int k = Numer(Sender.FieldName());
    KvnField* kwota = DaneRejestru.FindField(QStringLiteral("R%1").arg(k));
    KvnField* vat = DaneRejestru.FindField(QStringLiteral("V%1").arg(k));
    if (stara == nowa || !kwota || !vat)
        return;
    const KvnCurrency netto = kwota->AsCurrency();
    DoSumRejestru(stara, -netto, -vat->AsCurrency());
    const KvnCurrency nowyVat =
        netto.MulDiv(ProcentStawkiRejestru(nowa).Units(), 100 * KvnCurrency::UnitsPerOne).Rounded();
    vat->SetAsCurrency(nowyVat);
    DoSumRejestru(nowa, netto, nowyVat);
}

void TdmDokumentyKsiegowe::ZmianaVatRejestru(KvnField& Sender) {
    if (BlokadaOnChangeDanychRejestru)
        return;
    const QScopedValueRollback blokada(BlokadaOnChangeDanychRejestru, true);
    const KvnCurrency zmiana = (Sender.AsCurrency() - PoprzedniaKwotaRejestru(Sender)).Rounded();
    if (zmiana == KvnCurrency())
        return;
    const KvnField* stawka = DaneRejestru.FindField(QStringLiteral("S%1").arg(Numer(Sender.FieldName())));
    if (stawka)
        DoSumRejestru(stawka->AsString(), KvnCurrency(), zmiana);
    else
        DoNaglowkaVAT(KvnCurrency(), zmiana, zmiana, KvnCurrency(), KvnCurrency());
}
