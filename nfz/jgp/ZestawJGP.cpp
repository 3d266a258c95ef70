#include "nfz/jgp/ZestawJGP.h"

#include <limits>

namespace {

QString Data(const QDateTime& value) {
    const QDate date = value.date();
    // Written for every movement and procedure of a batch: the digits put down directly, without
    // the parse of a format.
    if (!date.isValid() || date.year() < 0 || date.year() > 9999) {
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    char16_t text[10];
    const auto digits = [&text](int at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10) {
            text[at + i] = char16_t(u'0' + value % 10);
        }
    };
    digits(0, date.year(), 4);
    text[4] = u'-';
    digits(5, date.month(), 2);
    text[7] = u'-';
    digits(8, date.day(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

int Liczba(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A ward diagnosis as the grouper reads it: a five-character code as stored, a longer or
// shorter one cut to its category, a single character not at all.
void Rozpoznanie(jgp_wej::TXMLPrzyczynaJGP& przyczyna, void (jgp_wej::TXMLPrzyczynaJGP::*set)(const QString&),
                 const QString& kod) {
    const qsizetype dlugosc = kod.trimmed().size();
    if (dlugosc == 5) {
        (przyczyna.*set)(kod);
    } else if (dlugosc >= 2) {
        (przyczyna.*set)(kod.left(3));
    }
}

QString Plec(const QString& plec) {
    if (plec == u"M") {
        return QStringLiteral("1");
    }
    if (plec == u"K") {
        return QStringLiteral("2");
    }
    return plec == u"N" ? QStringLiteral("9") : QStringLiteral("0");
}

} // namespace

// Every ward service of a batch carries its identifier: non-negative keys are joined by
// arithmetic, which gives the digits the text form gives; any other goes through the text.
qint64 IdSwiadczeniaJGP(int pobyt, int wizyta) {
    if (pobyt >= 0 && wizyta >= 0) {
        return qint64(pobyt) * 1000 + wizyta % 1000;
    }
    const QString numer = QStringLiteral("%1").arg(wizyta % 1000, 3, 10, QLatin1Char('0'));
    return (QString::number(pobyt) + numer).toLongLong();
}

int WizytaZIdSwiadczenia(qint64 id) {
    if (id >= 0) {
        return int(id % 1000);
    }
    return QString::number(id).right(3).toInt();
}

int PobytZIdSwiadczenia(qint64 id) {
    if (id >= 0) {
        const qint64 pobyt = id / 1000;
        return pobyt <= std::numeric_limits<int>::max() ? int(pobyt) : 0;
    }
    const QString text = QString::number(id);
    return text.size() > 3 ? text.left(text.size() - 3).toInt() : 0;
}

bool ZapiszZestawJGP(const TPobytJGP& p, jgp_wej::TXMLZestawswiadczenJGP zestaw, int nrWersji,
                     bool symulacja) {
    zestaw.Set_Idzestswiad(static_cast<quint32>(p.pobyt));
    zestaw.Set_Nrwersji(static_cast<quint32>(nrWersji));
    if (symulacja) {
        zestaw.SetAttribute(QStringLiteral("symulacja"), QStringLiteral("Tak"));
    }
    jgp_wej::TXMLDanezestawuJGP dane = zestaw.Get_Danezestawu();
    dane.Set_Charakter(static_cast<quint32>(p.charakter));
    jgp_wej::TXMLHospitalizacjaJGP hospitalizacja = dane.Get_Hospitalizacja();
    hospitalizacja.Set_Tryb(static_cast<quint32>(p.tryb));
    int uslugi = 0;
    if (p.tryb != 0) {
        jgp_wej::TXMLPrzyjecieJGP przyjecie = hospitalizacja.Get_Przyjecie();
        przyjecie.Set_Tryb(Liczba(p.trybPrzyjecia));
        przyjecie.Set_Data(Data(p.przyjecie));
        jgp_wej::TXMLWypisJGP wypis = hospitalizacja.Get_Wypis();
        wypis.Set_Tryb(Liczba(p.trybWypisu));
        wypis.Set_Data(Data(p.wypis));
        jgp_wej::TXMLPacjentJGP pacjent = dane.Get_Pacjent();
        pacjent.SetAttribute(QStringLiteral("wsk-zgoda"), p.wskZgody);
        jgp_wej::TXMLPacjentstat stat = pacjent.Get_Pacjentstat();
        stat.Set_Plec(Plec(p.plec).toInt());
        if (p.urodzenie.isValid()) {
            stat.Set_Dataurodz(p.urodzenie.toString(QStringLiteral("yyyy-MM-dd")));
        }
        for (const TPobytJGP::Ruch& ruch : p.ruchy) {
            if (ruch.chorobaZas1.isNull()) {
                continue;
            }
            ++uslugi;
            jgp_wej::TXMLSwiadczenieJGP swiadczenie = dane.Get_Swiadczenie().Add();
            swiadczenie.Set_Idswiad(IdSwiadczeniaJGP(ruch.pobyt, ruch.wizyta));
            swiadczenie.SetAttribute(QStringLiteral("kod_swiad"), ruch.kodSwiadczMz);
            swiadczenie.SetAttribute(QStringLiteral("spec-kom"), ruch.symbol);
            swiadczenie.SetAttribute(QStringLiteral("zaklad"), QString::number(ruch.zaklad));
            swiadczenie.SetAttribute(QStringLiteral("wizyta"), QString::number(ruch.wizyta));
            swiadczenie.SetAttribute(QStringLiteral("data-od"), Data(ruch.przyjecie));
            swiadczenie.SetAttribute(QStringLiteral("data-do"),
                                     ruch.wypis.isValid() ? Data(ruch.wypis) : QString());
            jgp_wej::TXMLPrzyczynaJGP przyczyna = swiadczenie.Get_Przyczyna();
            Rozpoznanie(przyczyna, &jgp_wej::TXMLPrzyczynaJGP::Set_Glowna, ruch.chorobaZas1);
            Rozpoznanie(przyczyna, &jgp_wej::TXMLPrzyczynaJGP::Set_Wsp1, ruch.chorobaWsp1);
            Rozpoznanie(przyczyna, &jgp_wej::TXMLPrzyczynaJGP::Set_Wsp2, ruch.chorobaWsp2);
            Rozpoznanie(przyczyna, &jgp_wej::TXMLPrzyczynaJGP::Set_Wsp3, ruch.chorobaWsp3);
            for (const TPobytJGP::Procedura& procedura : ruch.procedury) {
                jgp_wej::TXMLProceduraJGP wpis = swiadczenie.Get_Procedura().Add();
                wpis.Set_Typkodu(QStringLiteral("5"));
                wpis.Set_Kod(procedura.mkpm);
                if (!procedura.nazwa.isNull()) {
                    wpis.SetAttribute(QStringLiteral("nazwa-procedury"), procedura.nazwa);
                }
                wpis.Set_Datawyk(Data(procedura.data));
            }
        }
        if (!p.chorobaZas1.isEmpty()) {
            wypis.Set_Przyczynaglowna(p.chorobaZas1);
        }
        for (const QString* wsp : {&p.chorobaWsp1, &p.chorobaWsp2, &p.chorobaWsp3}) {
            if (!wsp->isEmpty()) {
                wypis.Get_Przyczynywsp().Add().Set_Przyczynawsp(*wsp);
            }
        }
    }
    return uslugi > 0 || symulacja;
}
