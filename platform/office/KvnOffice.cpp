#include "platform/office/KvnOffice.h"

#include "platform/core/KvnError.h"
#include "platform/office/KvnZip.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <libxml/tree.h>
#include <map>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// A conversion of a large document by an office program starting cold.
constexpr int kCzasKonwersjiMs = 180000;
// How often a process is looked for where the system cannot tell its end.
constexpr int kPrzerwaSprawdzaniaMs = 500;

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
constexpr const char* kDocx = "word/document.xml";
constexpr const char* kOdt = "content.xml";

QString Blad(const QString& text, const QString& file) {
    return text + QStringLiteral(" : ") + QDir::toNativeSeparators(file);
}

// --- The package of an office document -----------------------------------------------------------

struct Archiwum {
    zip* z = nullptr;
    ~Archiwum() {
        if (z)
            KvnZip::Api().zip_discard(z);
    }
};

QByteArray CzytajCzesc(const QString& file, const char* member) {
    int error = 0;
    Archiwum a;
    a.z = KvnZip::Api().zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!a.z)
        throw EKvnError(Blad(QStringLiteral("Nie można odczytać dokumentu"), file));
    zip_stat_t st;
    KvnZip::Api().zip_stat_init(&st);
    if (KvnZip::Api().zip_stat(a.z, member, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw EKvnError(Blad(QStringLiteral("Niepoprawny dokument"), file));
    zip_file_t* f = KvnZip::Api().zip_fopen(a.z, member, 0);
    if (!f)
        throw EKvnError(Blad(QStringLiteral("Niepoprawny dokument"), file));
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = KvnZip::Api().zip_fread(f, bytes.data(), st.size);
    KvnZip::Api().zip_fclose(f);
    if (read != zip_int64_t(st.size))
        throw EKvnError(Blad(QStringLiteral("Niepoprawny dokument"), file));
    return bytes;
}

void ZapiszCzesc(const QString& file, const char* member, const QByteArray& bytes) {
    int error = 0;
    Archiwum a;
    a.z = KvnZip::Api().zip_open(QFile::encodeName(file).constData(), 0, &error);
    if (!a.z)
        throw EKvnError(Blad(QStringLiteral("Nie można zapisać dokumentu"), file));
    const zip_int64_t index = KvnZip::Api().zip_name_locate(a.z, member, 0);
    void* copy = std::malloc(std::size_t(std::max<qsizetype>(bytes.size(), 1)));
    std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    zip_source_t* source = KvnZip::Api().zip_source_buffer(a.z, copy, zip_uint64_t(bytes.size()), 1);
    if (!source) {
        std::free(copy);
        throw EKvnError(Blad(QStringLiteral("Nie można zapisać dokumentu"), file));
    }
    if (index < 0 || KvnZip::Api().zip_file_replace(a.z, zip_uint64_t(index), source, 0) != 0) {
        KvnZip::Api().zip_source_free(source);
        throw EKvnError(Blad(QStringLiteral("Nie można zapisać dokumentu"), file));
    }
    if (KvnZip::Api().zip_close(a.z) != 0)
        throw EKvnError(Blad(QStringLiteral("Nie można zapisać dokumentu"), file));
    a.z = nullptr;
}

void DodajCzesc(zip* z, const char* member, const QByteArray& bytes, bool stored) {
    void* copy = std::malloc(std::size_t(bytes.size()));
    std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    zip_source_t* source = KvnZip::Api().zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
    if (!source) {
        std::free(copy);
        throw EKvnError(QStringLiteral("Nie można utworzyć dokumentu"));
    }
    const zip_int64_t index =
        KvnZip::Api().zip_file_add(z, member, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        KvnZip::Api().zip_source_free(source);
        throw EKvnError(QStringLiteral("Nie można utworzyć dokumentu"));
    }
    // The OpenDocument "mimetype" member comes first and uncompressed.
    if (stored)
        KvnZip::Api().zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
}

// --- Template items -------------------------------------------------------------------------------

// One item of a template: the text nodes that hold its text now, or none and where its text goes.
struct Pozycja {
    QString nazwa;
    std::vector<xmlNode*> teksty;
    xmlNode* kotwica = nullptr;
    bool przed = false; // the new text goes before the anchor (a form field's end), else after
};

QString Nazwa(const XmlNode& node, const QString& name, const QString& ns) {
    return node.Attribute(name, ns);
}

void UstawTekstWorda(xmlNode* t, const QString& text) {
    XmlNode(t).SetText(text);
    xmlNodeSetSpacePreserve(t, 1);
}

// The form fields (legacy text fields) of a Word document, then its bookmarks; a bookmark of a
// form field's name is Word's own frame of that field.
std::vector<Pozycja> PozycjeWorda(const XmlDocument& doc) {
    const XmlNamespaces ns{{QStringLiteral("w"), kW}};
    const auto nodes =
        doc.XPathNodes(QStringLiteral("//w:fldChar | //w:t | //w:bookmarkStart | //w:bookmarkEnd"), ns);
    std::vector<Pozycja> pola;
    int poziom = 0;
    int biezace = -1;
    bool wynik = false;
    for (const XmlNode& n : nodes) {
        const QString local = n.LocalName();
        if (local == QLatin1String("fldChar")) {
            const QString typ = n.Attribute(QStringLiteral("fldCharType"), kW);
            if (typ == QLatin1String("begin")) {
                ++poziom;
                const XmlNode nazwa = n.XPathNode(QStringLiteral("w:ffData/w:name"), ns);
                if (poziom == 1 && nazwa) {
                    pola.push_back({Nazwa(nazwa, QStringLiteral("val"), kW), {}, nullptr, false});
                    biezace = int(pola.size()) - 1;
                    wynik = false;
                }
            } else if (typ == QLatin1String("separate")) {
                if (poziom == 1 && biezace >= 0)
                    wynik = true;
            } else if (typ == QLatin1String("end")) {
                if (poziom == 1 && biezace >= 0) {
                    pola[std::size_t(biezace)].kotwica = n.Raw()->parent;
                    pola[std::size_t(biezace)].przed = true;
                    biezace = -1;
                    wynik = false;
                }
                poziom = std::max(0, poziom - 1);
            }
        } else if (local == QLatin1String("t") && biezace >= 0 && wynik && poziom == 1) {
            pola[std::size_t(biezace)].teksty.push_back(n.Raw());
        }
    }
    std::vector<Pozycja> pozycje = pola;
    std::map<QString, std::size_t> otwarte; // bookmark id -> item
    for (const XmlNode& n : nodes) {
        const QString local = n.LocalName();
        if (local == QLatin1String("bookmarkStart")) {
            const QString nazwa = Nazwa(n, QStringLiteral("name"), kW);
            const bool pole = std::any_of(pola.begin(), pola.end(), [&](const Pozycja& p) {
                return p.nazwa.compare(nazwa, Qt::CaseInsensitive) == 0;
            });
            if (pole || nazwa.isEmpty())
                continue;
            pozycje.push_back({nazwa, {}, n.Raw(), false});
            otwarte[Nazwa(n, QStringLiteral("id"), kW)] = pozycje.size() - 1;
        } else if (local == QLatin1String("bookmarkEnd")) {
            otwarte.erase(Nazwa(n, QStringLiteral("id"), kW));
        } else if (local == QLatin1String("t")) {
            for (const auto& [id, i] : otwarte)
                pozycje[i].teksty.push_back(n.Raw());
        }
    }
    return pozycje;
}

void WypelnijWorda(xmlDoc* doc, const Pozycja& p, const QString& value) {
    if (!p.teksty.empty()) {
        UstawTekstWorda(p.teksty.front(), value);
        for (std::size_t i = 1; i < p.teksty.size(); ++i)
            UstawTekstWorda(p.teksty[i], QString());
        return;
    }
    if (!p.kotwica || !p.kotwica->parent)
        return;
    xmlNs* ns = p.kotwica->ns;
    xmlNode* run = xmlNewDocNode(doc, ns, BAD_CAST "r", nullptr);
    xmlNode* t = xmlNewTextChild(run, ns, BAD_CAST "t", BAD_CAST value.toUtf8().constData());
    xmlNodeSetSpacePreserve(t, 1);
    if (p.przed)
        xmlAddPrevSibling(p.kotwica, run);
    else
        xmlAddNextSibling(p.kotwica, run);
}

// The bookmarks of an OpenDocument text: a point bookmark takes its text at its place, a range
// bookmark in place of the text it spans.
std::vector<Pozycja> PozycjeOdt(const XmlDocument& doc) {
    const XmlNamespaces ns{{QStringLiteral("text"), kText}};
    const auto nodes =
        doc.XPathNodes(QStringLiteral("//text:bookmark | //text:bookmark-start | "
                                      "//text:bookmark-end | //text:p//text() | //text:h//text()"),
                       ns);
    std::vector<Pozycja> pozycje;
    std::map<QString, std::size_t> otwarte;
    for (const XmlNode& n : nodes) {
        xmlNode* raw = n.Raw();
        if (raw->type == XML_TEXT_NODE) {
            for (const auto& [nazwa, i] : otwarte)
                pozycje[i].teksty.push_back(raw);
            continue;
        }
        const QString local = n.LocalName();
        const QString nazwa = Nazwa(n, QStringLiteral("name"), kText);
        if (local == QLatin1String("bookmark")) {
            pozycje.push_back({nazwa, {}, raw, false});
        } else if (local == QLatin1String("bookmark-start")) {
            pozycje.push_back({nazwa, {}, raw, false});
            otwarte[nazwa] = pozycje.size() - 1;
        } else {
            otwarte.erase(nazwa);
        }
    }
    return pozycje;
}

void WypelnijOdt(xmlDoc* doc, const Pozycja& p, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    if (!p.teksty.empty()) {
        xmlNodeSetContent(p.teksty.front(), BAD_CAST utf8.constData());
        for (std::size_t i = 1; i < p.teksty.size(); ++i)
            xmlNodeSetContent(p.teksty[i], BAD_CAST "");
        return;
    }
    xmlNode* text = xmlNewDocText(doc, BAD_CAST utf8.constData());
    xmlAddNextSibling(p.kotwica, text);
}

bool JestDocx(const QString& file) {
    return QFileInfo(file).suffix().compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0;
}

bool JestOdt(const QString& file) {
    return QFileInfo(file).suffix().compare(QLatin1String("odt"), Qt::CaseInsensitive) == 0;
}

void Wypelnij(const QString& file, const KvnOffice::ItemValue& value) {
    const bool docx = JestDocx(file);
    const char* member = docx ? kDocx : kOdt;
    XmlDocument doc = XmlDocument::Parse(CzytajCzesc(file, member));
    const std::vector<Pozycja> pozycje = docx ? PozycjeWorda(doc) : PozycjeOdt(doc);
    bool zmiana = false;
    for (const Pozycja& p : pozycje) {
        QString tekst;
        try {
            tekst = value(p.nazwa);
        } catch (...) {
            // A value that cannot be read leaves the template's text.
            continue;
        }
        if (tekst.isEmpty())
            continue;
        if (docx)
            WypelnijWorda(doc.Raw(), p, tekst);
        else
            WypelnijOdt(doc.Raw(), p, tekst);
        zmiana = true;
    }
    if (zmiana)
        ZapiszCzesc(file, member, doc.ToUtf8());
}

} // namespace

// --- The process ----------------------------------------------------------------------------------

KvnOfficeProcess::KvnOfficeProcess(QString program, QString profileFolder)
    : m_program(std::move(program)), m_profileFolder(std::move(profileFolder)) {}

KvnOfficeProcess::~KvnOfficeProcess() {
    m_watch.reset();
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

void KvnOfficeProcess::Open(const QString& file) {
    if (Running())
        throw EKvnError(Blad(QStringLiteral("Program biurowy ma już otwarty dokument"), file));
    m_file = QFileInfo(file).absoluteFilePath();
    QDir().mkpath(m_profileFolder);
    QProcess process;
    process.setProgram(m_program);
    process.setArguments({KvnOffice::ProfileArgument(m_profileFolder), QStringLiteral("--norestore"),
                          QStringLiteral("--nologo"), file});
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        throw EKvnError(Blad(QStringLiteral("Nie uruchomiono programu biurowego"), m_program));
    m_pid = pid;
    Watch();
}

void KvnOfficeProcess::Watch() {
    m_watch = std::make_unique<QObject>();
    m_pidfd = int(::syscall(SYS_pidfd_open, pid_t(m_pid), 0));
    if (m_pidfd >= 0) {
        auto* notifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, m_watch.get());
        QObject::connect(notifier, &QSocketNotifier::activated, m_watch.get(), [this] { Ended(); });
        return;
    }
    if (errno == ESRCH) {
        // Gone before it could be watched.
        QTimer::singleShot(0, m_watch.get(), [this] { Ended(); });
        return;
    }
    // A system without process descriptors: the process is looked for now and then.
    auto* poll = new QTimer(m_watch.get());
    QObject::connect(poll, &QTimer::timeout, m_watch.get(), [this] {
        if (::kill(pid_t(m_pid), 0) != 0 && errno == ESRCH)
            Ended();
    });
    poll->start(kPrzerwaSprawdzaniaMs);
}

void KvnOfficeProcess::Ended() {
    // Deleted later: the watch is the context of the call running now.
    m_watch.release()->deleteLater();
    if (m_pidfd >= 0) {
        ::close(m_pidfd);
        m_pidfd = -1;
    }
    m_pid = 0;
    if (OnFinished)
        OnFinished();
}

bool KvnOfficeProcess::Running() const {
    return m_pid != 0;
}

bool KvnOfficeProcess::Holds(const QString& file) const {
    return (Running() && QFileInfo(file).absoluteFilePath() == m_file) || KvnOffice::Locked(file);
}

// --- Files ------------------------------------------------------------------------------------------

bool KvnOffice::Available(const QString& program) {
    if (program.isEmpty())
        return false;
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString KvnOffice::LockFileName(const QString& file) {
    const QFileInfo info(file);
    return info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + u'#');
}

bool KvnOffice::Locked(const QString& file) {
    return QFileInfo::exists(LockFileName(file));
}

QString KvnOffice::ProfileArgument(const QString& profileFolder) {
    return QStringLiteral("-env:UserInstallation=") +
           QString::fromUtf8(QUrl::fromLocalFile(QDir(profileFolder).absolutePath()).toEncoded());
}

void KvnOffice::Convert(const QString& program, const QString& profileFolder, const QString& source,
                        const QString& target) {
    const QFileInfo cel(target);
    QTemporaryDir katalog(cel.absoluteDir().filePath(QStringLiteral("konwersja-XXXXXX")));
    if (!katalog.isValid())
        throw EKvnError(Blad(QStringLiteral("Nie można utworzyć katalogu roboczego"), cel.absolutePath()));
    QDir().mkpath(profileFolder);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {ProfileArgument(profileFolder), QStringLiteral("--headless"),
                            QStringLiteral("--norestore"), QStringLiteral("--convert-to"), cel.suffix(),
                            QStringLiteral("--outdir"), katalog.path(), source});
    if (!process.waitForStarted())
        throw EKvnError(Blad(QStringLiteral("Nie uruchomiono programu biurowego"), program));
    if (!process.waitForFinished(kCzasKonwersjiMs)) {
        process.kill();
        process.waitForFinished();
        throw EKvnError(Blad(QStringLiteral("Program biurowy nie zakończył przekształcenia pliku"), source));
    }
    const QString wynik =
        QDir(katalog.path()).filePath(QFileInfo(source).completeBaseName() + u'.' + cel.suffix());
    if (process.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(wynik))
        throw EKvnError(Blad(QStringLiteral("Program biurowy nie przekształcił pliku"), source));
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw EKvnError(Blad(QStringLiteral("Nie można zastąpić pliku"), target));
    if (!QFile::rename(wynik, target))
        throw EKvnError(Blad(QStringLiteral("Nie można zapisać pliku"), target));
}

void KvnOffice::WriteEmptyText(const QString& file) {
    QFile::remove(file);
    int error = 0;
    Archiwum a;
    a.z = KvnZip::Api().zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!a.z)
        throw EKvnError(Blad(QStringLiteral("Nie można utworzyć dokumentu"), file));
    DodajCzesc(a.z, "mimetype", QByteArrayLiteral("application/vnd.oasis.opendocument.text"), true);
    DodajCzesc(
        a.z, "META-INF/manifest.xml",
        QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
            "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
            "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/><manifest:file-entry "
            "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>"),
        false);
    DodajCzesc(a.z, "content.xml",
               QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<office:document-content "
                                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                 "office:version=\"1.2\"><office:body><office:text><text:p/></office:text>"
                                 "</office:body></office:document-content>"),
               false);
    if (KvnZip::Api().zip_close(a.z) != 0)
        throw EKvnError(Blad(QStringLiteral("Nie można utworzyć dokumentu"), file));
    a.z = nullptr;
}

void KvnOffice::NewDocument(const QString& program, const QString& profileFolder, const QString& file) {
    if (JestOdt(file)) {
        WriteEmptyText(file);
        return;
    }
    const QFileInfo info(file);
    QTemporaryDir katalog(info.absoluteDir().filePath(QStringLiteral("nowy-XXXXXX")));
    if (!katalog.isValid())
        throw EKvnError(Blad(QStringLiteral("Nie można utworzyć katalogu roboczego"), info.absolutePath()));
    const QString pusty = QDir(katalog.path()).filePath(info.completeBaseName() + QStringLiteral(".odt"));
    WriteEmptyText(pusty);
    Convert(program, profileFolder, pusty, file);
}

QStringList KvnOffice::ItemNames(const QString& file) {
    const bool docx = JestDocx(file);
    const XmlDocument doc = XmlDocument::Parse(CzytajCzesc(file, docx ? kDocx : kOdt));
    QStringList names;
    for (const Pozycja& p : docx ? PozycjeWorda(doc) : PozycjeOdt(doc))
        names << p.nazwa;
    return names;
}

void KvnOffice::FillItems(const QString& program, const QString& profileFolder, const QString& file,
                          const ItemValue& value) {
    if (JestDocx(file) || JestOdt(file)) {
        Wypelnij(file, value);
        return;
    }
    const QFileInfo info(file);
    QTemporaryDir katalog(info.absoluteDir().filePath(QStringLiteral("szablon-XXXXXX")));
    if (!katalog.isValid())
        throw EKvnError(Blad(QStringLiteral("Nie można utworzyć katalogu roboczego"), info.absolutePath()));
    const QString docx = QDir(katalog.path()).filePath(info.completeBaseName() + QStringLiteral(".docx"));
    Convert(program, profileFolder, file, docx);
    Wypelnij(docx, value);
    Convert(program, profileFolder, docx, file);
}
