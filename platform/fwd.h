/*
 * Cuts include dependencies: a header that names these types only in pointers, references or
 * signatures compiles without their definitions.
 */
#pragma once

// Forward declarations of the platform's types, for headers that only point
// at them.
namespace platform {

template <class T>
class Ref;
template <class T>
class Slot;

class App;
class AppService;
class PrefsStore;
class SceneRegistry;
class Object;
class Component;
class Transform;
struct Template;

class Collider;
class BoxCollider;
class SphereCollider;
class Rigidbody;
struct Collision;
struct RaycastHit;

class Camera;
class Animator;
class Renderer;
class AudioSource;
class AudioListener;

class Text;
class Image;
class Button;
class Slider;
class InputField;
class Canvas;

class VehicleController;
class VehicleEngine;
class VehicleNos;
class VehicleCamera;
struct VehicleSettings;
class TouchControls;
class TrafficCar;
class TrafficSpawner;
class WalkingCharacter;

struct FetchResult;
// An enum class declared without a base has int underneath, so it can be stored or passed by value
// from here on; its definition must keep that type.
enum class TaskOutcome;
enum class AdFormat;

}  // namespace platform
