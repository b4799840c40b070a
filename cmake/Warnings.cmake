# Strict warnings for our own targets only; third-party headers come in as SYSTEM includes.
# BUSGAME_WERROR makes them fatal (scripts/build and CI turn it on); a plain build only reports them.
function(busgame_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${BUSGAME_WERROR})
  if(BUSGAME_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
