#include "testsupport/xml/Schematron.h"

#include "platform/core/KvnError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <vector>

namespace Schematron {
namespace {

const char* const kSch = "http://purl.oclc.org/dsdl/schematron";
const QString kXsl = QStringLiteral("http://www.w3.org/1999/XSL/Transform");

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

QString Text(const xmlChar* s) {
    return s == nullptr ? QString() : QString::fromUtf8(reinterpret_cast<const char*>(s));
}

bool IsSch(const xmlNode* n, const char* name) {
    return n != nullptr && n->type == XML_ELEMENT_NODE && n->ns != nullptr &&
           xmlStrcmp(n->ns->href, BAD_CAST kSch) == 0 && xmlStrcmp(n->name, BAD_CAST name) == 0;
}

QString Attr(const xmlNode* n, const char* name) {
    xmlChar* v = xmlGetProp(n, BAD_CAST name);
    const QString s = Text(v);
    xmlFree(v);
    return s;
}

Doc Read(const QString& path) {
    Doc d(xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NONET));
    if (!d)
        throw EKvnError(QStringLiteral("Nie można odczytać reguł Schematron: %1").arg(path));
    return d;
}

// The rules with every include replaced by a copy of the included file's top element.
class Rules {
public:
    explicit Rules(const QString& path) : m_root(Read(path)) {
        Resolve(xmlDocGetRootElement(m_root.get()), QFileInfo(path).absolutePath(), 0);
    }
    xmlNode* Root() const { return xmlDocGetRootElement(m_root.get()); }

private:
    void Resolve(xmlNode* node, const QString& folder, int depth) {
        if (depth > 32)
            throw EKvnError(QStringLiteral("Reguły Schematron włączają się nawzajem bez końca"));
        for (xmlNode* c = node->children; c != nullptr;) {
            xmlNode* next = c->next;
            if (IsSch(c, "include")) {
                const QString file = QDir(folder).absoluteFilePath(Attr(c, "href"));
                Doc included = Read(file);
                xmlNode* top = xmlDocCopyNode(xmlDocGetRootElement(included.get()), m_root.get(), 1);
                Resolve(top, QFileInfo(file).absolutePath(), depth + 1);
                xmlReplaceNode(c, top);
                xmlFreeNode(c);
            } else if (c->type == XML_ELEMENT_NODE) {
                Resolve(c, folder, depth);
            }
            c = next;
        }
    }
    Doc m_root;
};

void CollectAbstract(xmlNode* node, QHash<QString, xmlNode*>& into) {
    for (xmlNode* c = node->children; c != nullptr; c = c->next) {
        if (IsSch(c, "rule") && Attr(c, "abstract") == QLatin1String("true"))
            into.insert(Attr(c, "id"), c);
        else if (c->type == XML_ELEMENT_NODE)
            CollectAbstract(c, into);
    }
}

class Writer {
public:
    Writer(xmlNode* schema, QString base, QByteArray* out)
        : m_schema(schema), m_base(std::move(base)), w(out) {
        CollectAbstract(schema, m_abstract);
        w.setAutoFormatting(true);
    }

    void Write() {
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("xsl:stylesheet"));
        w.writeNamespace(kXsl, QStringLiteral("xsl"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
        // The rules read their value sets with doc() relative to their own file.
        w.writeAttribute(QStringLiteral("xml:base"), m_base);
        for (xmlNode* c = m_schema->children; c != nullptr; c = c->next)
            if (IsSch(c, "ns"))
                w.writeNamespace(Attr(c, "uri"), Attr(c, "prefix"));
        w.writeEmptyElement(QStringLiteral("xsl:output"));
        w.writeAttribute(QStringLiteral("method"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("UTF-8"));

        // Lets of the schema and the patterns are the stylesheet's own variables.
        std::vector<xmlNode*> patterns;
        for (xmlNode* c = m_schema->children; c != nullptr; c = c->next) {
            if (IsSch(c, "let"))
                Let(c, true);
            if (IsSch(c, "pattern")) {
                patterns.push_back(c);
                for (xmlNode* p = c->children; p != nullptr; p = p->next)
                    if (IsSch(p, "let"))
                        Let(p, true);
            }
        }

        // Every pattern walks every node of the document in a mode of its own.
        w.writeStartElement(QStringLiteral("xsl:template"));
        w.writeAttribute(QStringLiteral("match"), QStringLiteral("/"));
        w.writeStartElement(QStringLiteral("wyniki"));
        for (size_t i = 0; i < patterns.size(); ++i) {
            w.writeEmptyElement(QStringLiteral("xsl:apply-templates"));
            w.writeAttribute(QStringLiteral("select"), QStringLiteral("/ | //node() | //@*"));
            w.writeAttribute(QStringLiteral("mode"), Mode(i));
        }
        w.writeEndElement();
        w.writeEndElement();

        for (size_t i = 0; i < patterns.size(); ++i) {
            int order = 0;
            Pattern(patterns[i], Mode(i), order);
            // A node no rule of the pattern matches is passed over.
            w.writeEmptyElement(QStringLiteral("xsl:template"));
            w.writeAttribute(QStringLiteral("match"), QStringLiteral("/ | node() | @*"));
            w.writeAttribute(QStringLiteral("mode"), Mode(i));
            w.writeAttribute(QStringLiteral("priority"), QStringLiteral("-1"));
        }

        // The path of a finding's node, written once for every rule.
        w.writeStartElement(QStringLiteral("xsl:template"));
        w.writeAttribute(QStringLiteral("name"), QStringLiteral("miejsce"));
        w.writeStartElement(QStringLiteral("xsl:value-of"));
        w.writeAttribute(
            QStringLiteral("select"),
            QStringLiteral(
                "string-join((for $n in ancestor-or-self::* return concat('/', local-name($n), '[', "
                "count($n/preceding-sibling::*[node-name(.) = node-name($n)]) + 1, ']'), if "
                "(self::attribute()) "
                "then concat('/@', local-name()) else ()), '')"));
        w.writeEndElement();
        w.writeEndElement();

        w.writeEndElement();
        w.writeEndDocument();
    }

private:
    static QString Mode(size_t i) { return QStringLiteral("w%1").arg(i); }

    // The rules of a pattern (included patterns' rules too, in document order); the earlier a
    // rule, the higher its priority, so that the first matching one wins.
    void Pattern(xmlNode* pattern, const QString& mode, int& order) {
        for (xmlNode* c = pattern->children; c != nullptr; c = c->next) {
            if (IsSch(c, "rule") && Attr(c, "abstract") != QLatin1String("true")) {
                w.writeStartElement(QStringLiteral("xsl:template"));
                w.writeAttribute(QStringLiteral("match"), Attr(c, "context"));
                w.writeAttribute(QStringLiteral("mode"), mode);
                w.writeAttribute(QStringLiteral("priority"), QString::number(100000 - order++));
                Body(c, 0);
                w.writeEndElement();
            } else if (IsSch(c, "pattern")) {
                Pattern(c, mode, order);
            }
        }
    }

    void Body(xmlNode* rule, int depth) {
        if (depth > 32)
            throw EKvnError(QStringLiteral("Reguły abstrakcyjne rozszerzają się nawzajem bez końca"));
        for (xmlNode* c = rule->children; c != nullptr; c = c->next) {
            if (IsSch(c, "let")) {
                Let(c, false);
            } else if (IsSch(c, "extends")) {
                const QString id = Attr(c, "rule");
                xmlNode* base = m_abstract.value(id);
                if (base == nullptr)
                    throw EKvnError(QStringLiteral("Brak reguły abstrakcyjnej %1").arg(id));
                Body(base, depth + 1);
            } else if (IsSch(c, "assert") || IsSch(c, "report")) {
                const bool assert = IsSch(c, "assert");
                const QString test = Attr(c, "test");
                w.writeStartElement(QStringLiteral("xsl:if"));
                w.writeAttribute(QStringLiteral("test"), assert ? QStringLiteral("not(%1)").arg(test) : test);
                w.writeStartElement(QStringLiteral("wynik"));
                w.writeAttribute(QStringLiteral("rola"), Attr(c, "role"));
                w.writeAttribute(QStringLiteral("rodzaj"),
                                 assert ? QStringLiteral("assert") : QStringLiteral("report"));
                w.writeStartElement(QStringLiteral("xsl:attribute"));
                w.writeAttribute(QStringLiteral("name"), QStringLiteral("miejsce"));
                w.writeEmptyElement(QStringLiteral("xsl:call-template"));
                w.writeAttribute(QStringLiteral("name"), QStringLiteral("miejsce"));
                w.writeEndElement();
                Message(c);
                w.writeEndElement();
                w.writeEndElement();
            }
        }
    }

    void Message(xmlNode* node) {
        for (xmlNode* c = node->children; c != nullptr; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                w.writeStartElement(QStringLiteral("xsl:text"));
                w.writeCharacters(Text(c->content));
                w.writeEndElement();
            } else if (IsSch(c, "value-of")) {
                w.writeEmptyElement(QStringLiteral("xsl:value-of"));
                w.writeAttribute(QStringLiteral("select"), Attr(c, "select"));
            } else if (IsSch(c, "name")) {
                const QString path = Attr(c, "path");
                w.writeEmptyElement(QStringLiteral("xsl:value-of"));
                w.writeAttribute(QStringLiteral("select"),
                                 QStringLiteral("name(%1)").arg(path.isEmpty() ? QStringLiteral(".") : path));
            } else if (c->type == XML_ELEMENT_NODE) {
                Message(c); // emph, dir, span: their text
            }
        }
    }

    void Let(xmlNode* let, bool global) {
        w.writeStartElement(QStringLiteral("xsl:variable"));
        w.writeAttribute(QStringLiteral("name"), Attr(let, "name"));
        const QString value = Attr(let, "value");
        if (!value.isEmpty())
            w.writeAttribute(QStringLiteral("select"), value);
        else {
            xmlChar* content = xmlNodeGetContent(let);
            w.writeCharacters(Text(content));
            xmlFree(content);
        }
        w.writeEndElement();
        Q_UNUSED(global);
    }

    xmlNode* m_schema;
    QString m_base;
    QXmlStreamWriter w;
    QHash<QString, xmlNode*> m_abstract;
};

QString SaxonJar() {
    for (const char* p : {"/usr/share/java/Saxon-HE.jar", "/usr/share/java/saxon9he.jar"})
        if (QFileInfo::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    return {};
}

QList<Finding> ReadFindings(const QByteArray& xml) {
    QList<Finding> list;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("wynik")) {
            Finding f;
            f.role = r.attributes().value(QLatin1String("rola")).toString();
            f.kind = r.attributes().value(QLatin1String("rodzaj")).toString();
            f.location = r.attributes().value(QLatin1String("miejsce")).toString();
            f.text = r.readElementText().simplified();
            list.append(f);
        }
    }
    if (r.hasError())
        throw EKvnError(QStringLiteral("Nieczytelny wynik reguł Schematron: %1").arg(r.errorString()));
    return list;
}

} // namespace

QByteArray Compile(const QString& schemaPath) {
    Rules rules(schemaPath);
    if (!IsSch(rules.Root(), "schema"))
        throw EKvnError(QStringLiteral("To nie są reguły Schematron: %1").arg(schemaPath));
    QByteArray out;
    Writer(rules.Root(), QUrl::fromLocalFile(QFileInfo(schemaPath).absoluteFilePath()).toString(), &out)
        .Write();
    return out;
}

QList<QList<Finding>> Check(const QByteArray& stylesheet, const QList<QByteArray>& documents) {
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    const QString jar = SaxonJar();
    if (java.isEmpty() || jar.isEmpty())
        throw EKvnError(
            QStringLiteral("Brak Javy lub Saxon-HE (pakiety default-jre-headless i libsaxonhe-java)"));
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("we"));
    const QString out = dir.filePath(QStringLiteral("wy"));
    QDir().mkpath(in);
    QDir().mkpath(out);
    const QString xsl = dir.filePath(QStringLiteral("reguly.xsl"));
    auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            throw EKvnError(QStringLiteral("Nie można zapisać %1").arg(path));
    };
    write(xsl, stylesheet);
    auto name = [](int i) { return QStringLiteral("d%1.xml").arg(i, 4, 10, QLatin1Char('0')); };
    for (int i = 0; i < documents.size(); ++i)
        write(QDir(in).filePath(name(i)), documents[i]);

    QProcess saxon;
    saxon.setProcessChannelMode(QProcess::MergedChannels);
    saxon.start(java,
                {QStringLiteral("-cp"), jar, QStringLiteral("net.sf.saxon.Transform"),
                 QStringLiteral("-s:") + in, QStringLiteral("-xsl:") + xsl, QStringLiteral("-o:") + out});
    if (!saxon.waitForFinished(10 * 60 * 1000) || saxon.exitStatus() != QProcess::NormalExit ||
        saxon.exitCode() != 0)
        throw EKvnError(
            QStringLiteral("Saxon zakończył się błędem: %1").arg(QString::fromUtf8(saxon.readAll())));

    QList<QList<Finding>> all;
    for (int i = 0; i < documents.size(); ++i) {
        QFile f(QDir(out).filePath(name(i)));
        if (!f.open(QIODevice::ReadOnly))
            throw EKvnError(QStringLiteral("Saxon nie zapisał wyniku dokumentu %1").arg(i));
        all.append(ReadFindings(f.readAll()));
    }
    return all;
}

QList<Finding> OfRole(const QList<Finding>& findings, const QString& role) {
    QList<Finding> of;
    for (const Finding& f : findings)
        if (f.role == role)
            of.append(f);
    return of;
}

QString Describe(const QList<Finding>& findings) {
    QString s;
    for (const Finding& f : findings)
        s += QStringLiteral("%1 %2 at %3: %4\n").arg(f.role, f.kind, f.location, f.text);
    return s;
}

} // namespace Schematron
