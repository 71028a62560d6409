// Writes the document of a small reviewed paper of the demo bank, for the export screenshots:
//   tessaro-export-sample BANK-COPY OUTPUT-FOLDER
// The paper holds single and multiple choice questions of the demo bank with their
// explanations and knowledge points, and one added question carrying a table and a picture.
#include "export/PaperExport.h"
#include "richtext/DocumentBuilder.h"
#include "richtext/RtfWriter.h"
#include "store/DataModule.h"
#include "store/Schema.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <iostream>

using namespace tessaro;

namespace {

/// A small activity diagram: three numbered nodes joined by arrows.
std::vector<std::uint8_t> diagramPng() {
    QImage image(360, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont("Noto Sans CJK SC", 12));
    const QPointF nodes[] = {{40, 60}, {180, 60}, {320, 60}};
    const char* works[] = {"A 设计 5天", "B 施工 10天"};
    for (int i = 0; i < 2; ++i) {
        painter.setPen(QPen(QColor(40, 80, 160), 2));
        painter.drawLine(nodes[i] + QPointF(22, 0), nodes[i + 1] - QPointF(22, 0));
        painter.drawLine(nodes[i + 1] - QPointF(22, 0), nodes[i + 1] - QPointF(32, 6));
        painter.drawLine(nodes[i + 1] - QPointF(22, 0), nodes[i + 1] - QPointF(32, -6));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(nodes[i].x() + 20, 20, 100, 30), Qt::AlignCenter,
                         QString::fromUtf8(works[i]));
    }
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(QColor(160, 40, 40), 2));
        painter.drawEllipse(nodes[i], 20, 20);
        painter.drawText(QRectF(nodes[i].x() - 20, 40, 40, 40), Qt::AlignCenter,
                         QString::number(i + 1));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

store::Blob rtf(const richtext::Document& document) {
    const std::string text = richtext::writeRtf(document);
    return {text.begin(), text.end()};
}

store::Blob addedQuestion() {
    using richtext::CharFormat;
    richtext::DocumentBuilder b;
    b.paragraph()
        .text("某工程的两项工作如下表和下图所示，")
        .text("总工期", CharFormat{.bold = true, .color = richtext::Color{200, 0, 0}})
        .text("为（　）天。");
    b.beginTable().beginRow().beginCell(1800).text("工作", CharFormat{.bold = true});
    b.beginCell(1800).text("持续时间", CharFormat{.bold = true});
    b.beginRow().beginCell(1800).text("A 设计").beginCell(1800).text("5天");
    b.beginRow().beginCell(1800).text("B 施工").beginCell(1800).text("10天").endTable();
    richtext::Picture picture;
    picture.format = richtext::Picture::Format::Png;
    picture.data = diagramPng();
    b.paragraph().picture(picture);
    b.paragraph().text("A．5　　B．10　　C．15　　D．20");
    return rtf(b.build());
}

store::Blob addedExplanation() {
    richtext::DocumentBuilder b;
    b.paragraph()
        .text("A、B 两项工作依次进行，总工期为 5 + 10 = ")
        .text("15", richtext::CharFormat{.bold = true, .underline = true})
        .text(" 天。");
    return rtf(b.build());
}

void drawPaper(store::Database& db) {
    store::schema::createPaperTable(db, "tab_exam1");
    for (const auto& [type, count] : {std::pair{61, 2}, std::pair{66, 1}})
        db.prepare("insert into tab_exam1 (a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,"
                   "a14,e1,e2,e2_1,E3,E4,JX,CSBS,F1) select a.a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,"
                   "k10,k11,k12,a10,a13,a14,e1,e2,a2,e3,e4,b.jx,a.csbs,a.f1 from tab_answ a "
                   "join tab_exer b on a.a1 = b.a1 where a.a13 = ? and a.a10 like '3%' and "
                   "a.k3 <> '' and b.jx is not null order by a.a1 limit ?")
            .bind(1, type)
            .bind(2, count)
            .run();
    db.prepare("insert into tab_exer (A1, A15) values ('Q3001010999', ?)")
        .bind(1, addedQuestion())
        .run();
    db.prepare("insert into tab_exam1 (A1, A2, A13, A10, F1, E2_1, jx) values ('Q3001010999', "
               "'C', 61, '300101', 0, 'C', ?)")
        .bind(1, addedExplanation())
        .run();
    db.exec("insert into tab_cj (A1, A3, A3_1, D1, A6, D2) values ('tab_exam1', "
            "'2026年12月12日综合知识模拟卷（演示）[1]', 1, '2026-12-12', 8, '0:21:40')");
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: tessaro-export-sample BANK-COPY OUTPUT-FOLDER\n";
        return 2;
    }
    store::DataModule module(argv[1]);
    if (!module.Connected()) {
        std::cerr << module.connectError() << "\n";
        return 1;
    }
    drawPaper(module.db());
    const auto result = exporting::exportPaper(module, {"tab_exam1", 1, argv[2]});
    if (!result.ok()) {
        std::cerr << result.error << "\n";
        return 1;
    }
    std::cout << result.file.string() << "\n";
    return 0;
}
