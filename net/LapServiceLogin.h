#pragma once

#include "pages/connect/LapServiceLoginAccess.h"

class QNetworkAccessManager;
class QNetworkReply;

// The account page's login test on an access manager of its own, in the
// thread that creates it (the GUI thread): the lap service's login request,
// its answer or its certificate's refusal reported to the page.
class LapServiceLogin : public LapServiceLoginAccess {
  Q_OBJECT
 public:
  explicit LapServiceLogin(QObject* parent = nullptr);

  void richiediToken(const std::string& utente, const std::string& password) override;

 private:
  QNetworkAccessManager* manager_;
};
