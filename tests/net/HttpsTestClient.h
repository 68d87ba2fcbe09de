#pragma once

#include "platform/HttpsClient.h"
#include "platform/ProjectSettings.h"
#include "support/HttpsServer.h"

#include <QNetworkAccessManager>

#include <memory>

// The app's HTTPS seam as main builds it, with its hosts pointed at loopback test servers and the
// test CA trusted through the project's extra CA file.
struct HttpsTestClient {
    static QString test_ca_file() { return QStringLiteral(ZELVO_TEST_DATA_DIR "/tls/ca.pem"); }
    static QString host_of(const HttpsServer& server) {
        return QStringLiteral("localhost:%1").arg(server.port());
    }
    static QString unreachable_host() {
        return QStringLiteral("localhost:%1").arg(HttpsServer::unused_port());
    }

    HttpsTestClient(const Clock& clock, FrameLoop& loop, QString primary, QString secondary,
                    QString research, bool trust_test_ca = true) {
        project.questionnaire_primary_host = primary;
        project.questionnaire_secondary_host = secondary;
        project.research_host = research;
        if (trust_test_ca)
            project.extra_ca_file = test_ca_file();
        client = std::make_unique<HttpsClient>(network, clock, loop, project);
    }

    ProjectSettings project;
    QNetworkAccessManager network;
    std::unique_ptr<HttpsClient> client;
};
