#include "reports/engine/RptPreparedReport.h"

#include "platform/core/KvnError.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray Magic = QByteArrayLiteral("KVN-WYDRUK");
constexpr quint32 Version = 1;

const QString NotPrepared = QStringLiteral("Plik nie zawiera zapisanego wydruku");

} // namespace

QDataStream& operator<<(QDataStream& stream, const RptDrawItem& item) {
    stream << quint8(item.kind) << item.rect << item.text << item.fontFamily << item.fontSize << item.bold
           << item.italic << item.underline << item.color << item.fill << item.frame << item.frameWidth
           << item.frameColor << qint32(item.alignment) << item.wrap << item.lineWidth << item.image
           << item.stretch << item.objectName << item.tag;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, RptDrawItem& item) {
    quint8 kind = 0;
    qint32 alignment = 0;
    stream >> kind >> item.rect >> item.text >> item.fontFamily >> item.fontSize >> item.bold >>
        item.italic >> item.underline >> item.color >> item.fill >> item.frame >> item.frameWidth >>
        item.frameColor >> alignment >> item.wrap >> item.lineWidth >> item.image >> item.stretch >>
        item.objectName >> item.tag;
    if (kind > quint8(RptDrawItem::Kind::Picture))
        stream.setStatus(QDataStream::ReadCorruptData);
    item.kind = RptDrawItem::Kind(kind);
    item.alignment = alignment;
    return stream;
}

void RptPreparedReport::Clear() {
    m_pages.clear();
    m_outline.clear();
    m_layouts.Clear();
}

const RptDrawItem* RptPreparedReport::ItemAt(int index, const QPointF& point) const {
    if (index < 0 || index >= Count())
        return nullptr;
    const std::vector<RptDrawItem>& items = m_pages[size_t(index)].items;
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        if (!item->objectName.isEmpty() && item->rect.contains(point))
            return &*item;
    return nullptr;
}

void RptPreparedReport::AddPage(RptPreparedPage page) {
    m_pages.push_back(std::move(page));
    if (OnPageAdded)
        OnPageAdded(Count() - 1);
}

QByteArray RptPreparedReport::Save() const {
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream.writeRawData(Magic.constData(), int(Magic.size()));
    stream << Version << m_reportName << quint32(m_pages.size());
    for (const RptPreparedPage& page : m_pages) {
        stream << page.size << page.landscape << quint32(page.items.size());
        for (const RptDrawItem& item : page.items)
            stream << item;
    }
    stream << quint32(m_outline.size());
    for (const RptOutlineEntry& entry : m_outline)
        stream << entry.text << qint32(entry.page) << entry.top << qint32(entry.level);
    return data;
}

void RptPreparedReport::Load(const QByteArray& data) {
    if (!data.startsWith(Magic))
        throw EKvnError(NotPrepared);
    QDataStream stream(data.mid(Magic.size()));
    stream.setVersion(QDataStream::Qt_6_4);
    quint32 version = 0;
    QString name;
    quint32 pageCount = 0;
    stream >> version >> name >> pageCount;
    if (version != Version || stream.status() != QDataStream::Ok)
        throw EKvnError(NotPrepared);
    std::vector<RptPreparedPage> pages;
    for (quint32 p = 0; p < pageCount && stream.status() == QDataStream::Ok; ++p) {
        RptPreparedPage page;
        quint32 itemCount = 0;
        stream >> page.size >> page.landscape >> itemCount;
        for (quint32 i = 0; i < itemCount && stream.status() == QDataStream::Ok; ++i) {
            RptDrawItem item;
            stream >> item;
            page.items.push_back(std::move(item));
        }
        pages.push_back(std::move(page));
    }
    quint32 outlineCount = 0;
    stream >> outlineCount;
    std::vector<RptOutlineEntry> outline;
    for (quint32 i = 0; i < outlineCount && stream.status() == QDataStream::Ok; ++i) {
        RptOutlineEntry entry;
        qint32 page = 0;
        qint32 level = 0;
        stream >> entry.text >> page >> entry.top >> level;
        entry.page = page;
        entry.level = level;
        outline.push_back(entry);
    }
    if (stream.status() != QDataStream::Ok)
        throw EKvnError(NotPrepared);
    m_pages = std::move(pages);
    m_outline = std::move(outline);
    m_layouts.Clear();
    m_reportName = name;
}

void RptPreparedReport::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Save()) < 0 || !file.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(path));
}

void RptPreparedReport::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można otworzyć pliku %1").arg(path));
    Load(file.readAll());
}
