// Our game services' own pages over the game: the sign-in page (pick or create a profile, or
// cancel), the achievements with their progress, and the leaderboards with the best scores.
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

class ServicePages {
 public:
  using SignInDone = std::function<void(std::optional<std::string>)>;

  // `overlay` is the built root of data/scenes/ServiceOverlay.json, `layout` its file (templates).
  ServicePages(engine::Element& overlay, const engine::LayoutLoader& layout, LocalGameServices& client,
               Localisation& localisation);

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

 private:
  void ShowPanel(engine::Element& panel);
  void FillProfiles();
  void FinishSignIn(std::optional<std::string> profileId);
  static float PlaceRow(engine::Element& row, size_t index, float height);

  engine::Element& overlay_;
  const engine::LayoutLoader& layout_;
  LocalGameServices& client_;
  Localisation& localisation_;
  engine::Element& signIn_;
  engine::Element& achievements_;
  engine::Element& leaderboards_;
  SignInDone signInDone_;
};

}  // namespace vornak
