# Greets each name.
require "set"

class Greeter
  attr_reader :names

  def initialize(names)
    @names = names
  end

  def greet
    names.each { |name| puts "Hello, #{name}" unless name.nil? }
  end
end
Greeter.new(%w[a b]).greet if __FILE__ == $0
