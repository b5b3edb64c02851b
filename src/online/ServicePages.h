// Our game services' own pages over the game: the sign-in page (pick or create a profile on this
// computer, sign in to a server, or cancel), the achievements with their progress, and the
// leaderboards with the best scores (and, on a server, the players at the top).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vornak {

namespace engine {
class Element;
class LayoutLoader;
}  // namespace engine
class LocalGameServices;
class Localisation;
class RemoteGameServices;
class SelectedGameServices;

class ServicePages {
 public:
  using SignInDone = std::function<void(std::optional<std::string>)>;

  // `overlay` is the built root of data/scenes/ServiceOverlay.json, `layout` its file (templates).
  ServicePages(engine::Element& overlay, const engine::LayoutLoader& layout, LocalGameServices& client,
               SelectedGameServices& platform, RemoteGameServices& remote, Localisation& localisation);

  void ShowSignIn(SignInDone done);
  void ShowAchievements();
  void ShowLeaderboards();
  // Closes whatever page is open; an open sign-in counts as cancelled.
  void Close();
  bool IsOpen() const;
  // The back key: closes the page when one is open and says whether it did.
  bool BackPressed();

  // The sign-in page's create button: a valid free name becomes a profile and signs in.
  void CreateProfile();
  void PickProfile(const std::string& profileId);
  // The server half of the sign-in page: address, name and password; the password leaves the
  // field as soon as it is sent.
  void ShowServerSignIn();
  void SignInToServer(bool createAccount);

 private:
  void ShowPanel(engine::Element& panel);
  void FillProfiles();
  void FinishSignIn(std::optional<std::string> profileId);
  static float PlaceRow(engine::Element& row, size_t index, float height);

  engine::Element& overlay_;
  const engine::LayoutLoader& layout_;
  LocalGameServices& client_;
  SelectedGameServices& platform_;
  RemoteGameServices& remote_;
  int serverAttempt_ = 0;  // a sign-in answer counts only for the page that asked for it
  Localisation& localisation_;
  engine::Element& signIn_;
  engine::Element& serverSignIn_;
  engine::Element& achievements_;
  engine::Element& leaderboards_;
  SignInDone signInDone_;
};

}  // namespace vornak
