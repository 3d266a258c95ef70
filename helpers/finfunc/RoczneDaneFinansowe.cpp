#include "helpers/finfunc/RoczneDaneFinansowe.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncAccounting.h"

namespace {

QString SumOf(const QString& alias, const QString& dok, const QStringList& terms) {
    return QStringLiteral(
               "SELECT SUM(%1.Winien - %1.Ma) FROM PozDokumentowKsiegowych %1 WHERE %1.Dokument = ")
               .arg(alias) +
           dok + QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

} // namespace

TRoczneDaneFinansowe::TRoczneDaneFinansowe(int APodmiot, int ARok) : m_podmiot(APodmiot), m_rok(ARok) {
    CzytajParametryRoczne();
    m_planKont = std::make_unique<TPlanKont>(m_podmiot, m_rok);
    LicznikObliczen = 0;
    m_wyrazenia = UtworzWyrazenia();
    m_wyrazenia->SetRoczneDaneFinansowe(this);
}

TRoczneDaneFinansowe::~TRoczneDaneFinansowe() {
    delete skWyborKonta.data();
    m_planKont.reset();
    if (m_wyrazenia) {
        m_wyrazenia->WyczyscWyrazenia();
        m_wyrazenia->WyczyscWykazKontWyrazen();
        m_wyrazenia->WyczyscWykazSaldWyrazen();
        m_wyrazenia->WyczyscWykazRejestrowWyrazen();
        m_wyrazenia->WyczyscWykazFCZ();
        m_wyrazenia->WyczyscWykazNCZ();
        m_wyrazenia.reset();
    }
}

void TRoczneDaneFinansowe::CzytajParametryRoczne() {
    if (m_rok <= 0)
        return;
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return;
    const QString year = QString::number(m_rok);
    TKvnParamList entityList;
    const TKvnParamList* list = &program->Params;
    if (m_podmiot > 0) {
        const TPodmiotRecord* record = program->GetPodmiotRecord(m_podmiot, false);
        entityList.SetParamText(record ? record->PodmiotYearData : QString());
        list = &entityList;
    } else {
        program->LoadGroup(year, false);
    }
    const QString other = year + QStringLiteral(":InneParametry");
    const QString circle = year + QStringLiteral(":KragKosztow");
    m_procentKosztow = list->ReadAsFloat(other, QStringLiteral("ProcVatKoszty"), 0);
    m_splitPayment = list->ReadAsFloat(other, QStringLiteral("SplitPayment"), 0);
    m_kk4 = list->ReadAsString(circle, QStringLiteral("4ki")).trimmed();
    m_kk490 = list->ReadAsString(circle, QStringLiteral("490")).trimmed();
    m_kk56 = list->ReadAsString(circle, QStringLiteral("5ki")).trimmed();
}

bool TRoczneDaneFinansowe::OdswiezDaneRoczne(bool Zawsze) {
    CzytajParametryRoczne();
    return m_planKont->OdswiezPlanKont(Zawsze);
}

bool TRoczneDaneFinansowe::WarunekBleduKosztow(const QString& dok, QString& war4, QString& war56) {
    war4.clear();
    war56.clear();
    QStringList terms4;
    QStringList terms56;
    const auto like = [](const QString& alias, const QString& path) {
        return alias + QStringLiteral(".Klucze LIKE '%") + path + QStringLiteral("%'");
    };
    if (!m_kk4.isEmpty() && !m_kk490.isEmpty() && !m_kk56.isEmpty()) {
        const auto add = [&](const QString& list, bool to4, bool to56) {
            for (const QString& pattern : ListTokens(list)) {
                const QString path = m_planKont->SzablonDoKluczy(pattern, {}, 0);
                if (path.isEmpty())
                    continue;
                if (to4)
                    terms4 << like(QStringLiteral("P4"), path);
                if (to56)
                    terms56 << like(QStringLiteral("P56"), path);
            }
        };
        add(m_kk4, true, false);
        add(m_kk56, false, true);
        add(m_kk490, true, true);
    } else if (const TOpisDefinicjiKonta* root = m_planKont->Syntetyka()) {
        for (const TPodrzednyKonta& account : root->Podrzedne) {
            const QString path =
                QStringLiteral(";") + KluczNaTekst(account.Opis->Klucz) + QStringLiteral(";");
            if (account.Opis->Symbol.startsWith(u'4'))
                terms4 << like(QStringLiteral("P4"), path);
            if (account.Opis->Symbol.startsWith(u'5') || account.Opis->Symbol == u"490")
                terms56 << like(QStringLiteral("P56"), path);
        }
    }
    if (terms4.isEmpty() || terms56.isEmpty())
        return false;
    war4 = SumOf(QStringLiteral("P4"), dok, terms4);
    war56 = SumOf(QStringLiteral("P56"), dok, terms56);
    return true;
}

QString TRoczneDaneFinansowe::WarunekBleduKosztow(const QString& dok) {
    QString s4;
    QString s56;
    if (!WarunekBleduKosztow(dok, s4, s56))
        return dok + QStringLiteral(" = 0");
    return QStringLiteral("((") + s4 + QStringLiteral(") < -0.001 OR (") + s56 +
           QStringLiteral(") < -0.001 OR ") + QStringLiteral(" (") + s4 + QStringLiteral(") > 0.001 OR (") +
           s56 + QStringLiteral(") > 0.001)");
}

QString TRoczneDaneFinansowe::SlownikRejestrowVAT() {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT klucz, typ, rodzaj, nazwa"),
                  QStringLiteral("FROM DefinicjeDokKsiegowych"), QStringLiteral("WHERE"),
                  QStringLiteral("  rok = :rok AND typ IN ('R', 'F', 'Z') AND ") +
                      WarunekPodmiotuFinansowego(m_podmiot, {}),
                  QStringLiteral("ORDER BY typ, rodzaj")};
    query->Params = {m_rok};
    query->Open();
    QStringList lines;
    for (; !query->Eof(); query->Next())
        lines << query->Fields(0).AsString() + QChar(u'=') + query->Fields(1).AsString().trimmed() +
                     QChar(u'/') + query->Fields(2).AsString().trimmed() + QStringLiteral(" : ") +
                     TranslatePolish(query->Fields(3).AsString(), false);
    return lines.join(QChar(u'\n'));
}
